// Two generators writing one program folder's demo where the writer's lock keeps no other out:
// each writes a part folder of its own, the first whole feed becomes jvfeed/, the other leaves it
// as it is and removes its own part.
#include "generator.h"
#include "platform/demofeed.h"
#include "support/flock_as.h"
#include "support/qstring_util.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The files under dir, each with its size, by path below dir.
QStringList filesUnder(const QString& dir)
{
    QStringList out;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo f(it.next());
        out << f.filePath().mid(dir.size()) + u' ' + QString::number(f.size());
    }
    out.sort();
    return out;
}

// What the generator's --demo does, pausing between the whole part folder and its rename; the
// part folder is written to `partFile` for the test. The exit code: 0 when it ended well.
int writeDemo(const QString& programDir, const QString& partFile, const std::function<void()>& pause)
{
    QString out, error;
    QTextStream log(&out);
    DemoFeedWriter demo(programDir);
    if (!demo.prepare(log, &error) || !writeFileBytes(partFile, QFile::encodeName(demo.partDir())))
        return 1;
    jvgen::Options o;
    o.out = demo.partDir();
    o.from = QDate(2024, 3, 2);
    o.to = QDate(2024, 3, 10);
    o.seed = 5;
    o.history = false;
    o.scale = 0.2;
    jvgen::generateFeed(o);
    pause();
    return demo.finish(o.from, log, &error) ? 0 : 2;
}

TEST(DemoWriters, TwoWritersWhereNoLockKeepsTheOtherOutLeaveOneWholeFeed)
{
    for (const FlockKind kind : {FlockKind::Lockless, FlockKind::None, FlockKind::PerComputer,
                                 FlockKind::PerComputerLockFolder}) {
        SCOPED_TRACE(flockKindName(kind));
        const FlockAs as(kind);
        TempDir home;
        const DemoFeedFiles files(home.path());
        auto writer = [&](int k) {
            return std::make_unique<PausingProgram>([&, k](const std::function<void()>& pause) {
                return writeDemo(home.path(), home.file(QStringLiteral("part-%1").arg(k)), pause);
            });
        };
        // Both have written their whole part before either renames it.
        const auto first = writer(0);
        ASSERT_TRUE(first->paused());
        const auto second = writer(1);
        ASSERT_TRUE(second->paused());
        const QString firstPart = QFile::decodeName(readFileBytes(home.file(QStringLiteral("part-0"))));
        const QString secondPart = QFile::decodeName(readFileBytes(home.file(QStringLiteral("part-1"))));
        EXPECT_NE(firstPart, secondPart);
        const QStringList firstFeed = filesUnder(firstPart);
        ASSERT_FALSE(firstFeed.isEmpty());
        EXPECT_EQ(filesUnder(secondPart), firstFeed);
        EXPECT_TRUE(files.beingWritten());

        first->resume();
        EXPECT_EQ(first->status(), 0);
        second->resume();
        EXPECT_EQ(second->status(), 0);
        // The first feed whole, its records once, and nothing else of the writers (the entry
        // window's file beside the feed is the generator's too).
        EXPECT_EQ(filesUnder(files.feedDir()), firstFeed);
        EXPECT_EQ(files.firstDay(), QDate(2024, 3, 2));
        QStringList left = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.removeAll(QStringLiteral("part-0"));
        left.removeAll(QStringLiteral("part-1"));
        EXPECT_EQ(left, (QStringList{QStringLiteral("chigrd"), QStringLiteral("jvfeed"), QStringLiteral("jvfeed-from.txt"),
                                     QStringLiteral("jvfeed.lock")}));
        EXPECT_FALSE(files.beingWritten());
    }
}

} // namespace
