#pragma once
// A program folder in a temporary folder (QUORVEL_HOME points at it), a scripted JV-Link, and
// message boxes answered and recorded.
#include "app/app_dclr.h"
#include "app/dataconv.h"
#include "app/regist_state.h"
#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/mounts.h"
#include "platform/ui/msgbox.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "support/qstring_util.h"
#include "support/scripted_jvlink.h"
#include "support/temp_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "store/progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const IniKey& k, std::ostream* os)
{
    *os << k.section.toStdString() << '/' << k.key.toStdString() << '=' << k.value.toStdString();
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldHome = qgetenv("QUORVEL_HOME");
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        gExeDir = home.path();
        // What a run clears when it starts: a test that stopped or failed one must not end the next.
        gErrDataSpec.clear();
        gConvCancel = false;
        gMissingDataDir.clear();
        gDataDirAbsence = DirAbsence::Missing;
        gDataDirMount.clear();
        storeprogress::anchor(QString()); // a start anchors its data folder
    }
    void TearDown() override
    {
        top.reset();
        mounts::setTables(QString(), QString());
        for (const QString& w : m_openers)
            TfrTop::setWindowOpener(w, nullptr);
        if (m_oldHome.isNull())
            qunsetenv("QUORVEL_HOME");
        else
            qputenv("QUORVEL_HOME", m_oldHome);
    }

    // Makes the top window with a JV-Link of that version and runs its start-up.
    bool start(const QString& version = QStringLiteral("0490"), int initCode = 0)
    {
        top.reset();
        auto jv = std::make_unique<ScriptedJVLink>();
        jv->version = version;
        jv->codes[QStringLiteral("JVInit")] = {initCode};
        jvlink = jv.get();
        top = std::make_unique<TfrTop>(std::move(jv));
        return top->FormCreate();
    }
    void show()
    {
        top->show();
        QApplication::processEvents();
    }

    // Counts the openings of a window class.
    int* countOpenings(const QString& window)
    {
        auto counter = std::make_shared<int>(0);
        TfrTop::setWindowOpener(window, [counter](TfrTop&) { ++*counter; });
        m_openers << window;
        m_counters.push_back(counter);
        return counter.get();
    }

    // Opens a window class with `opener` until the test ends.
    void openWith(const QString& window, TfrTop::WindowOpener opener)
    {
        TfrTop::setWindowOpener(window, std::move(opener));
        m_openers << window;
    }
    void openWith(const QString& window, TfrTop::OwnedWindowOpener opener)
    {
        TfrTop::setWindowOpener(window, std::move(opener));
        m_openers << window;
    }

    // The settings file from lines (Shift-JIS, CR LF).
    void writeIni(const QStringList& lines)
    {
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : lines)
            f.write(cp932::encode(l) + "\r\n");
    }
    QString ini(const QString& section, const QString& key) const
    {
        return IniFile(settingsFilePath()).readString(section, key);
    }
    // A key of UMA_DB that describes the store, as gDataDir's record holds it.
    static QString storeKey(const QString& key) { return storeprogress::read(gDataDir, key); }
    // A record file where a setup writes one.
    static void addRecord(const QString& dataDir)
    {
        ASSERT_TRUE(QDir().mkpath(dataDir + "SE/2024/05"));
        ASSERT_TRUE(writeFileBytes(dataDir + "SE/2024/05/SE2024052601.sdt", "SE..\r\n"));
    }
    // The system's tables as this test has them: the file system table names `planned` as mount
    // points; mounted now are "/" (the system disk /dev/sda1) and `mounted` (each /dev/sdb1).
    void mountTables(const QStringList& planned, const QStringList& mounted)
    {
        auto field = [](const QString& path) { // a path as the tables write it
            const QString canonical = QFileInfo(path).canonicalFilePath();
            QByteArray f = QFile::encodeName(canonical.isEmpty() ? QDir::cleanPath(path) : canonical);
            return f.replace("\\", "\\134").replace(" ", "\\040").replace("\t", "\\011").replace("\n", "\\012");
        };
        QByteArray fstab = "# <file system> <mount point> <type> <options> <dump> <pass>\n";
        for (const QString& p : planned)
            fstab += "/dev/sdb1\t" + field(p) + "\text4\tdefaults,noauto\t0\t2\n";
        QByteArray info = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
        for (const QString& p : mounted)
            info += "23 22 8:17 / " + field(p) + " rw,relatime shared:2 - ext4 /dev/sdb1 rw\n";
        ASSERT_TRUE(writeFileBytes(home.file(QStringLiteral("fstab")), fstab));
        ASSERT_TRUE(writeFileBytes(home.file(QStringLiteral("mountinfo")), info));
        mounts::setTables(home.file(QStringLiteral("fstab")), home.file(QStringLiteral("mountinfo")));
    }
    QByteArray iniBytes() const
    {
        QFile f(settingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempDir home;
    MessageBoxInterceptor boxes;
    std::unique_ptr<TfrTop> top;
    ScriptedJVLink* jvlink = nullptr;

private:
    QByteArray m_oldHome;
    QStringList m_openers;
    std::vector<std::shared_ptr<int>> m_counters;
};
