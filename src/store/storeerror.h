#pragma once
// The failure of a store file's access: the file's path and what went wrong.
#include <QString>

#include <stdexcept>

class StoreError : public std::runtime_error {
public:
    // advice: what the user can do, told after the path (and after what went wrong in message()).
    StoreError(const QString& path, const QString& what, const QString& advice = QString())
        : std::runtime_error(joined(what + QStringLiteral(": ") + path, advice).toStdString()), m_path(path),
          m_cause(what), m_advice(advice)
    {
    }
    QString path() const { return m_path; }
    // What went wrong, with the advice.
    QString message() const { return joined(m_cause, m_advice); }
    // What went wrong alone, and the advice alone.
    QString cause() const { return m_cause; }
    QString advice() const { return m_advice; }

private:
    static QString joined(const QString& text, const QString& advice)
    {
        return advice.isEmpty() ? text : text + QStringLiteral("\r\n") + advice;
    }
    QString m_path;
    QString m_cause;
    QString m_advice;
};
