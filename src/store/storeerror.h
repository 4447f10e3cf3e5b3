#pragma once
// The failure of a store file's access: the file's path and what went wrong.
#include <QString>

#include <stdexcept>

class StoreError : public std::runtime_error {
public:
    StoreError(const QString& path, const QString& what)
        : std::runtime_error((what + QStringLiteral(": ") + path).toStdString()), m_path(path), m_message(what)
    {
    }
    QString path() const { return m_path; }
    QString message() const { return m_message; }

private:
    QString m_path;
    QString m_message;
};
