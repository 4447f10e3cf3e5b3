// The store's write session changes no byte of the store: a generated feed set up with and
// without it, then set up again over lines a user or a newer record changed meanwhile, gives the
// same store both ways; the second setup changes nothing but what the merge rules say.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"
#include "support/temp_store.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>

namespace {

using Tree = std::map<QString, QByteArray>;

Tree tree(const QString& root)
{
    Tree t;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
        t[p.mid(root.size())] = f.readAll();
    }
    return t;
}

// Puts value into field f of every `step`-th line of a store file.
void patchLines(const QString& path, int lineLen, int step, const Field& f, const QByteArray& value)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (qsizetype off = 0; off + lineLen <= bytes.size(); off += step * lineLen)
        bytes.replace(off + f.pos - 1, f.width, value);
    file.seek(0);
    file.write(bytes);
}

// What a user and newer records changed after the first setup: a mark in every runner line, and
// every second line of the first race month file dated after every record of the feed.
void changeStoredLines(const QString& dataDir, const Tree& t)
{
    static const Field userYoso = SE_Layout().field(QStringLiteral("UserYoso"));
    static const Field makeDate = RA_Layout().field(QStringLiteral("MakeDate"));
    for (const auto& [name, bytes] : t) {
        if (name.startsWith(QLatin1String("SE/")))
            patchLines(dataDir + name, SE_Layout().lineLen(), 1, userYoso, "A1");
    }
    const auto ra = std::find_if(t.begin(), t.end(), [](const auto& e) { return e.first.startsWith(QLatin1String("RA/")); });
    ASSERT_NE(ra, t.end());
    patchLines(dataDir + ra->first, RA_Layout().lineLen(), 2, makeDate, "20991231");
}

// A setup of the whole feed into dataDir from a settings file of its own; a session holds at most
// maxOpenFiles files.
void setup(const QString& dataDir, bool session, int maxOpenFiles = StoreWriteSession::DefaultOpenFiles)
{
    gDataDir = dataDir;
    makeRecordFolders(gDataDir);
    QFile::remove(settingsFilePath());
    StoreWriteSession::configure(session, maxOpenFiles);
    LocalJVLink jv(gExeDir);
    ASSERT_EQ(jv.JVInit(QString()), 0);
    RegistMemView view;
    view.startDate = QDate(2024, 5, 29);
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataSetup();
    StoreWriteSession::configure(true);
    EXPECT_TRUE(gErrDataSpec.isEmpty()) << view.log(RegTab::Normal).join(u'\n').toStdString();
    QFile::remove(gDataDir + QStringLiteral("sdmkfin.sdt")); // the time the setup ended
}

TEST(RegistSession, AFeedSetUpWithAndWithoutTheSessionGivesTheSameStore)
{
    TempDir home;
    gExeDir = home.path();
    jvgen::Options o;
    o.out = home.file(QStringLiteral("jvfeed/"));
    o.from = QDate(2024, 5, 29);
    o.to = QDate(2024, 6, 2);
    o.seed = 11;
    jvgen::generateFeed(o);
    const QString plain = home.file(QStringLiteral("plain/"));
    const QString held = home.file(QStringLiteral("session/"));

    setup(plain, false);
    setup(held, true);
    const Tree first = tree(held);
    ASSERT_GT(first.size(), 100u);
    EXPECT_TRUE(tree(plain) == first);

    changeStoredLines(plain, first);
    changeStoredLines(held, first);
    const Tree changed = tree(held);
    setup(plain, false);
    setup(held, true, 8); // files closed and opened again while the run goes on

    const Tree second = tree(held);
    EXPECT_TRUE(tree(plain) == second);
    // Kept marks and newer lines, odds written over, training lines not stored twice: nothing
    // differs from the store before the second setup.
    for (const auto& [name, bytes] : changed) {
        const auto it = second.find(name);
        EXPECT_TRUE(it != second.end() && it->second == bytes) << name.toStdString();
    }
    EXPECT_EQ(second.size(), changed.size());
}

} // namespace
