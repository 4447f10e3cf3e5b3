#pragma once
// A settings file's bytes without the record of who wrote its lines that a save puts at its top
// (inilines.h): for checks of the lines alone.
#include "platform/inilines.h"

#include <QByteArray>

inline QByteArray withoutRecord(const QByteArray& file)
{
    const qsizetype bom = file.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return file.left(bom) + file.mid(inilines::read(file, true).body);
}

// The locale of the session the program runs in, which tells what its user types, for the life of
// the object.
class TypingSession {
public:
    explicit TypingSession(const char* locale) : m_old(qgetenv("LC_ALL")), m_had(qEnvironmentVariableIsSet("LC_ALL"))
    {
        qputenv("LC_ALL", locale);
    }
    ~TypingSession()
    {
        if (m_had)
            qputenv("LC_ALL", m_old);
        else
            qunsetenv("LC_ALL");
    }
    TypingSession(const TypingSession&) = delete;
    TypingSession& operator=(const TypingSession&) = delete;

private:
    QByteArray m_old;
    bool m_had;
};
