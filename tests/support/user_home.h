#pragma once
// A home folder of the test's own while the guard lives: HOME and XDG_CONFIG_HOME point into a
// temporary folder, and the desktop's user-dirs.dirs names the documents folder as the test says.
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

class UserHome {
public:
    UserHome()
    {
        for (const char* v : {"HOME", "XDG_CONFIG_HOME"})
            m_old.emplace_back(v, qgetenv(v));
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.file(QStringLiteral(".config")).toUtf8());
    }
    ~UserHome()
    {
        for (const auto& [name, value] : m_old)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }
    UserHome(const UserHome&) = delete;
    UserHome& operator=(const UserHome&) = delete;

    // The home folder, without a trailing "/".
    QString home() const { return m_dir.path().chopped(1); }
    // A folder under the home folder.
    QString folder(const QString& name) const { return m_dir.file(name); }

    // user-dirs.dirs names name as the documents folder (no such line for an empty name, which
    // leaves the desktop's default "Documents"); made: the folder exists, else it does not.
    void setDocuments(const QString& name, bool made) const
    {
        const QString config = m_dir.file(QStringLiteral(".config/user-dirs.dirs"));
        QFile::remove(config);
        if (!name.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(m_dir.file(QStringLiteral(".config"))));
            ASSERT_TRUE(writeFileBytes(config, "XDG_DOCUMENTS_DIR=\"$HOME/" + name.toUtf8() + "\"\n"));
        }
        const QString documents = folder(name.isEmpty() ? QStringLiteral("Documents") : name);
        if (made)
            ASSERT_TRUE(QDir().mkpath(documents));
        else
            ASSERT_TRUE(QDir(documents).removeRecursively());
    }

private:
    TempDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_old;
};
