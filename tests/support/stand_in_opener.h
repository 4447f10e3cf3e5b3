#pragma once
// The desktop's opener of the test's own while the guard lives: PATH names only a folder that holds
// a stand-in for xdg-open, which notes its arguments and exits with the code the test chose, or is
// killed; or that holds no opener at all.
#include "support/temp_store.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

class StandInOpener {
public:
    // How the stand-in ends: the exit code it exits with, a signal that kills it, or no stand-in.
    struct End {
        std::optional<int> exitCode;
        int signal = 0;
    };

    explicit StandInOpener(End end) : m_oldPath(qgetenv("PATH"))
    {
        if (end.exitCode || end.signal) {
            const QString opener = m_dir.file(QStringLiteral("xdg-open"));
            const QByteArray last = end.signal ? "kill -" + QByteArray::number(end.signal) + " $$\n"
                                               : "exit " + QByteArray::number(*end.exitCode) + "\n";
            EXPECT_TRUE(writeFileBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + last));
            EXPECT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~StandInOpener() { qputenv("PATH", m_oldPath); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // The arguments the stand-in was last started with, one a line: none when it never ran.
    QStringList arguments() const
    {
        const QByteArray args = readFileBytes(m_dir.file(QStringLiteral("xdg-open.args")));
        return QString::fromUtf8(args).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    TempDir m_dir;
    QByteArray m_oldPath;
};
