// scripts/setup-deps.sh on machines made of stand-ins for the package and locale tools: each use
// asks for the packages it needs and no others, only those missing, through sudo or as root; the
// test use makes the Japanese locale when it is missing; without sudo it names the command that
// root runs and stops; an unknown use installs nothing.
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A machine as the script meets it: its PATH holds only the stand-ins and the few tools the
// script runs itself.
class DepsMachine {
public:
    struct Outcome {
        int exitCode = -1;
        QString err;
        QStringList calls; // the package tool's calls, "sudo " before those made through sudo
    };

    DepsMachine(bool root, bool hasSudo, const QStringList& installed, bool japanese = true)
        : m_root(root), m_installed(installed), m_japanese(japanese)
    {
        const QString bin = m_dir.file(QStringLiteral("bin/"));
        QDir().mkpath(bin);
        for (const char* tool : {"bash", "env", "grep", "dirname"})
            QFile::link(QStandardPaths::findExecutable(QString::fromLatin1(tool)), bin + QString::fromLatin1(tool));
        tool(bin + QStringLiteral("dpkg-query"),
             "for p; do :; done\n"
             "case \" $QV_INSTALLED \" in\n"
             "  *\" $p \"*) printf 'install ok installed' ;;\n"
             "  *) echo \"dpkg-query: no packages found matching $p\" >&2; exit 1 ;;\n"
             "esac\n");
        tool(bin + QStringLiteral("id"), "[ \"$1\" = -u ] && echo \"$QV_UID\"\n");
        tool(bin + QStringLiteral("apt-get"), "echo \"apt-get $*\" >> \"$QV_CALLS\"\n");
        tool(bin + QStringLiteral("locale"), "[ \"$1\" = -a ] && printf 'C\\nC.utf8\\nPOSIX\\n%s' \"$QV_JAPANESE\"\n");
        tool(bin + QStringLiteral("localedef"), "echo \"localedef $*\" >> \"$QV_CALLS\"\n");
        if (hasSudo)
            tool(bin + QStringLiteral("sudo"), "printf 'sudo ' >> \"$QV_CALLS\"\nexec \"$@\"\n");
    }

    // Runs the script `script` (a path under the source folder) with `args`.
    Outcome run(const QStringList& args, const QString& script = QStringLiteral("scripts/setup-deps.sh")) const
    {
        const QString calls = m_dir.file(QStringLiteral("calls"));
        QFile::remove(calls);
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), m_dir.file(QStringLiteral("bin")));
        env.insert(QStringLiteral("QV_INSTALLED"), m_installed.join(u' '));
        env.insert(QStringLiteral("QV_UID"), m_root ? QStringLiteral("0") : QStringLiteral("1000"));
        env.insert(QStringLiteral("QV_CALLS"), calls);
        env.insert(QStringLiteral("QV_JAPANESE"), m_japanese ? QStringLiteral("ja_JP.utf8\n") : QString());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QV_SOURCE_DIR "/") + script, args);
        Outcome o;
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
            return o;
        o.exitCode = p.exitCode();
        o.err = QString::fromUtf8(p.readAllStandardError());
        o.calls = QString::fromUtf8(readFileBytes(calls)).split(u'\n', Qt::SkipEmptyParts);
        return o;
    }

private:
    static void tool(const QString& path, const QByteArray& body)
    {
        ASSERT_TRUE(writeFileBytes(path, "#!/bin/sh\n" + body));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }

    TempDir m_dir;
    bool m_root;
    QStringList m_installed;
    bool m_japanese;
};

const QString kInstall = QStringLiteral("apt-get install -y -qq --no-install-recommends ");

// The packages one call of the script installs, from its calls of the package tool.
QStringList installedBy(const DepsMachine::Outcome& o, const QString& prefix)
{
    if (o.calls.size() != 2 || o.calls.first() != prefix + QStringLiteral("apt-get update -qq")
        || !o.calls.last().startsWith(prefix + kInstall)) {
        ADD_FAILURE() << o.calls.join(u'\n').toStdString() << o.err.toStdString();
        return {};
    }
    return o.calls.last().mid(prefix.size() + kInstall.size()).split(u' ');
}

TEST(SetupDeps, EachUseAsksForItsOwnPackages)
{
    // What each use runs or builds with, and what it must not bring: the package build neither
    // tests nor benchmarks, the program started from build/ runs no test tool.
    const struct {
        const char* use;
        QStringList needed;
        QStringList unwanted;
    } uses[] = {
        {"package",
         {"cmake", "ninja-build", "g++", "qt6-base-dev", "qt6-svg-dev", "libicu-dev", "libcurl4-openssl-dev", "dpkg-dev",
          "file"},
         {"libgtest-dev", "libgmock-dev", "libbenchmark-dev", "xvfb", "qpdf", "poppler-utils", "fonts-noto-cjk", "appstream"}},
        {"run",
         {"cmake", "g++", "qt6-base-dev", "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "fonts-ipafont-gothic",
          "fonts-symbola", "qt6-translations-l10n"},
         {"dpkg-dev", "xvfb", "qpdf", "poppler-utils", "fonts-noto-cjk", "appstream"}},
        {"test",
         {"cmake", "g++", "qt6-base-dev", "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "fonts-ipafont-gothic",
          "fonts-symbola", "fonts-noto-cjk", "xvfb", "x11-utils", "xdotool", "poppler-utils", "poppler-data", "qpdf", "locales",
          "desktop-file-utils", "appstream"},
         {"dpkg-dev", "imagemagick", "x11-apps"}},
    };
    for (const auto& u : uses) {
        const QString use = QString::fromLatin1(u.use);
        SCOPED_TRACE(u.use);
        const DepsMachine::Outcome fresh = DepsMachine(false, true, {}).run({use});
        EXPECT_EQ(fresh.exitCode, 0) << fresh.err.toStdString();
        const QStringList asked = installedBy(fresh, QStringLiteral("sudo "));
        for (const QString& p : u.needed)
            EXPECT_TRUE(asked.contains(p)) << p.toStdString();
        for (const QString& p : u.unwanted)
            EXPECT_FALSE(asked.contains(p)) << p.toStdString();

        // Only what is missing, with root's own rights when run as root.
        const QStringList some = asked.mid(0, 2);
        const DepsMachine::Outcome asRoot = DepsMachine(true, false, some).run({use});
        EXPECT_EQ(asRoot.exitCode, 0) << asRoot.err.toStdString();
        EXPECT_EQ(installedBy(asRoot, QString()), asked.mid(2));

        // Without sudo: the command that root runs, and no install.
        const DepsMachine::Outcome noSudo = DepsMachine(false, false, some).run({use});
        EXPECT_EQ(noSudo.exitCode, 1);
        EXPECT_TRUE(noSudo.calls.isEmpty()) << noSudo.calls.join(u'\n').toStdString();
        EXPECT_TRUE(noSudo.err.contains(QStringLiteral("  su -c 'apt-get update && apt-get install --no-install-recommends ")
                                        + asked.mid(2).join(u' ') + QStringLiteral("'\n")))
            << noSudo.err.toStdString();
        EXPECT_TRUE(noSudo.err.contains(QStringLiteral("setup-deps.sh ") + use + QStringLiteral(" again"))) << noSudo.err.toStdString();

        // Nothing missing: nothing to do.
        const DepsMachine::Outcome whole = DepsMachine(false, false, asked).run({use});
        EXPECT_EQ(whole.exitCode, 0) << whole.err.toStdString();
        EXPECT_TRUE(whole.calls.isEmpty() && whole.err.isEmpty()) << whole.err.toStdString();
    }
}

// The test use makes the Japanese locale when locale -a lacks it, with root's rights and after the
// package it is made from; without sudo the command root runs makes it too. Other uses never do.
TEST(SetupDeps, TheTestUseMakesTheJapaneseLocaleWhenMissing)
{
    const QString make = QStringLiteral("localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8");
    const struct {
        const char* use;
        bool root, sudo, japanese;
        QStringList missing; // of the use's packages
        int exitCode;
        QStringList calls;
        QString rootRuns; // the command named without sudo
    } cases[] = {
        {"test", false, true, false, {}, 0, {"sudo " + make}, {}},
        {"test", true, false, false, {"locales"}, 0,
         {"apt-get update -qq", kInstall + "locales", make}, {}},
        {"test", false, false, false, {"locales"}, 1, {},
         "apt-get update && apt-get install --no-install-recommends locales && " + make},
        {"test", false, false, false, {}, 1, {}, make},
        {"test", false, true, true, {}, 0, {}, {}},
        {"run", false, true, false, {}, 0, {}, {}},
    };
    // Each use's packages, as a fresh machine asks for them.
    QHash<QString, QStringList> packages;
    for (const QString& use : {QStringLiteral("test"), QStringLiteral("run")})
        packages[use] = installedBy(DepsMachine(false, true, {}).run({use}), QStringLiteral("sudo "));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.use) + (c.root ? " root" : c.sudo ? " sudo" : " no sudo") + (c.japanese ? " ja" : ""));
        const QString use = QString::fromLatin1(c.use);
        QStringList installed = packages[use];
        for (const QString& p : c.missing)
            installed.removeAll(p);
        const DepsMachine::Outcome o = DepsMachine(c.root, c.sudo, installed, c.japanese).run({use});
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        EXPECT_EQ(o.calls, c.calls);
        if (!c.rootRuns.isEmpty()) {
            EXPECT_TRUE(o.err.contains(QStringLiteral("  su -c '") + c.rootRuns + QStringLiteral("'\n"))) << o.err.toStdString();
        }
    }
}

// The commands a user runs stop where packages are missing and sudo is not there, naming
// themselves as what to run again once root has installed them.
TEST(SetupDeps, ACommandStoppedForPackagesNamesItselfToRunAgain)
{
    const DepsMachine machine(false, false, {});
    for (const char* script : {"test.sh", "run.sh", "scripts/package.sh", "scripts/sanitize.sh"}) {
        SCOPED_TRACE(script);
        const DepsMachine::Outcome o = machine.run({}, QString::fromLatin1(script));
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.calls.isEmpty()) << o.calls.join(u'\n').toStdString();
        EXPECT_TRUE(o.err.endsWith(QStringLiteral("\nthen run " QV_SOURCE_DIR "/") + QString::fromLatin1(script)
                                   + QStringLiteral(" again.\n")))
            << o.err.toStdString();
    }
}

TEST(SetupDeps, AnUnknownUseInstallsNothing)
{
    const DepsMachine machine(true, false, {});
    for (const QStringList& args : {QStringList(), QStringList{QStringLiteral("everything")}}) {
        const DepsMachine::Outcome o = machine.run(args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.calls.isEmpty()) << o.calls.join(u'\n').toStdString();
        EXPECT_TRUE(o.err.startsWith(QStringLiteral("usage: "))) << o.err.toStdString();
    }
}

} // namespace
