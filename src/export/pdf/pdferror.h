#pragma once
// The error the PDF writer raises, with the text the user sees.
#include <QString>

#include <stdexcept>

class PdfError : public std::runtime_error {
public:
    explicit PdfError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
