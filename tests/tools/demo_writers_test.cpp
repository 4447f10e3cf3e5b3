// Generators writing one program folder's demo. Where the writer's lock keeps no other out, each
// writes a part folder of its own, the first whole feed becomes jvfeed/, the other leaves it as it
// is and removes its own part. A power cut or a kill right after the rename leaves no jvfeed/, or
// a whole one with its first day.
#include "platform/demofeed.h"
#include "support/flock_as.h"
#include "support/qstring_util.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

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

const QDate kFirstDay(2024, 3, 2);

// A small feed for every writer of these tests, made once before any is forked: a folder of a
// few data specs' files, and the entry window's file the generator writes beside the feed.
const QString& sampleFeed()
{
    static const TempDir dir;
    static const QString feed = [] {
        const QString out = dir.file(QStringLiteral("feed"));
        for (const char* spec : {"RACE", "DIFN", "SNPN"})
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(QDir().mkpath(out + u'/' + QLatin1String(spec))
                            && writeFileBytes(QStringLiteral("%1/%2/%2_%3.txt").arg(out, QLatin1String(spec)).arg(k),
                                              QByteArray(100 * (k + 1), char('a' + k))));
        EXPECT_TRUE(QDir().mkpath(dir.file("chigrd")) && writeFileBytes(dir.file("chigrd/oi_20240302.rfl"), "01"));
        return out;
    }();
    return feed;
}

// What the generator's --demo does, pausing between the whole part folder and its rename; the
// part folder is written to `partFile` for the test. The exit code: 0 when it ended well.
int writeDemo(const QString& programDir, const QString& partFile, const std::function<void()>& pause = [] {})
{
    QString out, error;
    QTextStream log(&out);
    DemoFeedWriter demo(programDir);
    if (!demo.prepare(log, &error) || !writeFileBytes(partFile, QFile::encodeName(demo.partDir())))
        return 1;
    // The generator writes the entry window's files beside the feed.
    const std::filesystem::path sample = QFile::encodeName(sampleFeed()).toStdString();
    std::error_code copied;
    std::filesystem::copy(sample, QFile::encodeName(demo.partDir()).toStdString(), std::filesystem::copy_options::recursive,
                          copied);
    if (!copied)
        std::filesystem::copy(sample.parent_path() / "chigrd", QFile::encodeName(programDir + "chigrd").toStdString(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              copied);
    if (copied)
        return 1;
    pause();
    return demo.finish(kFirstDay, log, &error) ? 0 : 2;
}

// The files under dir with their bytes, by path below dir.
PowerCut::Tree treeUnder(const QString& dir)
{
    PowerCut::Tree out;
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        out[path.mid(dir.size())] = readFileBytes(path);
    }
    return out;
}

// The files of `tree` under the folder `prefix`, by path below it.
PowerCut::Tree subtree(const PowerCut::Tree& tree, const QString& prefix)
{
    PowerCut::Tree out;
    for (const auto& [path, bytes] : tree)
        if (path.startsWith(prefix))
            out[path.mid(prefix.size())] = bytes;
    return out;
}

TEST(DemoWriters, TwoWritersWhereNoLockKeepsTheOtherOutLeaveOneWholeFeed)
{
    sampleFeed();
    for (const FlockKind kind : {FlockKind::Lockless, FlockKind::None, FlockKind::PerComputer,
                                 FlockKind::PerComputerLockFolder}) {
        SCOPED_TRACE(flockKindName(kind));
        const FlockAs as(kind);
        TempDir home;
        const DemoFeedFiles files(home.path());
        const PowerCut modelled(home.path(), home.path()); // the syncs noted, not made: they would only cost time here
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
        QStringList withDay = firstFeed;
        withDay << QStringLiteral("/first-day.txt 9");
        withDay.sort();
        EXPECT_EQ(filesUnder(files.feedDir()), withDay);
        EXPECT_EQ(files.firstDay(), kFirstDay);
        EXPECT_EQ(readFileBytes(files.fromFile()), "20240302\n");
        QStringList left = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.removeAll(QStringLiteral("part-0"));
        left.removeAll(QStringLiteral("part-1"));
        EXPECT_EQ(left, (QStringList{QStringLiteral("chigrd"), QStringLiteral("jvfeed"), QStringLiteral("jvfeed-from.txt"),
                                     QStringLiteral("jvfeed.lock")}));
        EXPECT_FALSE(files.beingWritten());
    }
}

// A power cut at any sync of the program folder (a rename on the disk goes with it), and a writer
// killed right after its rename: the disk holds no jvfeed/, or all of it with its first day, and
// a later --demo finds the day. Where one sync of the file system reaches the disk (a local one;
// a FAT disk, whose syncfs flushes nothing, with one flush after it) and where each file is synced
// (NFS, as the kind tells; a FUSE server that ignores folder syncs over a file system that logs
// per file, where the feed is synced again under its new name).
TEST(DemoWriters, ACutOrAKillRightAfterTheRenameLeavesNoFeedOrAWholeOneWithItsDay)
{
    sampleFeed();
    const struct {
        FlockKind kind;
        long other; // an OtherFileSystem's kind, or 0
        const char* what;
    } fileSystems[] = {{FlockKind::Local, 0, "local"},
                       {FlockKind::PerComputer, 0, "NFS"},
                       {FlockKind::Local, OtherFileSystem::Fuse, "FUSE"},
                       {FlockKind::Local, OtherFileSystem::Vfat, "vfat"}};
    for (const auto& fs : fileSystems) {
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(fs.what);
            SCOPED_TRACE(killed ? "killed" : "a power cut");
            const FlockAs as(fs.kind);
            TempDir home;
            std::optional<OtherFileSystem> other;
            if (fs.other)
                other.emplace(home.path(), fs.other);
            const DemoFeedFiles files(home.path());
            if (killed) {
                const PowerCut modelled(home.path(), home.path()); // the syncs noted, not made
                const KilledAtRename kill(files.feedDir());
                const int status = inChild([&] { return writeDemo(home.path(), home.file("part")); });
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            } else {
                const PowerCut cut(home.path(), home.path());
                ASSERT_EQ(writeDemo(home.path(), home.file("part")), 0);
                const PowerCut::Tree feed = treeUnder(files.feedDir() + u'/');
                EXPECT_EQ(feed.count(QStringLiteral("first-day.txt")) ? feed.at(QStringLiteral("first-day.txt")) : "", "20240302\n");
                const std::vector<PowerCut::Picture> pictures = cut.pictures();
                ASSERT_FALSE(pictures.empty());
                for (const PowerCut::Picture& p : pictures) {
                    const bool there = p.folders.contains(QStringLiteral("jvfeed/"));
                    EXPECT_EQ(subtree(p.held, QStringLiteral("jvfeed/")), there ? feed : PowerCut::Tree())
                        << "picture " << &p - pictures.data();
                }
                EXPECT_TRUE(pictures.back().folders.contains(QStringLiteral("jvfeed/")));
                EXPECT_EQ(cut.held()[QStringLiteral("jvfeed-from.txt")], "20240302\n");
            }
            EXPECT_TRUE(files.written());
            EXPECT_EQ(files.firstDay(), kFirstDay);
            // What a later --demo does with a demo written.
            QString error;
            EXPECT_TRUE(files.keepFirstDayBeside(&error)) << qPrintable(error);
            EXPECT_EQ(readFileBytes(files.fromFile()), "20240302\n");
        }
    }
}

} // namespace
