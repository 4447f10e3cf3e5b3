// The demo feed's files as the program and the generator both read them: the first day's file,
// the writer's lock, and the generator's progress lines.
#include "platform/demofeed.h"
#include "support/demo_writer.h"
#include "support/temp_store.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(DemoFeedFiles, TheFirstDayReadAsWritten)
{
    const struct {
        const char* name;
        const char* bytes; // null: no file
        QDate day;
    } cases[] = {
        {"a day and a line end", "20240106\n", QDate(2024, 1, 6)},
        {"blanks around it", " 20231231\r\n", QDate(2023, 12, 31)},
        {"no file", nullptr, QDate()},
        {"empty", "", QDate()},
        {"another form of the day", "2024/01/06\n", QDate()},
        {"no such day", "20240230\n", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const DemoFeedFiles files(dir.path());
        if (c.bytes) {
            ASSERT_TRUE(writeFileBytes(files.fromFile(), c.bytes));
        }
        EXPECT_EQ(files.firstDay(), c.day);
    }

    // Written over an older day, whole, in the form read.
    TempDir dir;
    const DemoFeedFiles files(dir.path());
    ASSERT_TRUE(writeFileBytes(files.fromFile(), "20200101 and more\n"));
    QString error;
    ASSERT_TRUE(files.writeFirstDay(QDate(2024, 5, 26), &error)) << error.toStdString();
    EXPECT_EQ(readFileBytes(files.fromFile()), "20240526\n");
    EXPECT_EQ(files.firstDay(), QDate(2024, 5, 26));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("jvfeed-from.txt")});
}

// The feed's own day goes first, the file beside it is what an older generator left; a copy beside
// is made whenever the feed holds a day the file does not.
TEST(DemoFeedFiles, TheFeedsOwnDayGoesFirstAndIsCopiedBeside)
{
    const struct {
        const char* name;
        const char* own;    // in the feed; null: none
        const char* beside; // null: no file
        QDate day;
        const char* besideAfter; // after keepFirstDayBeside
    } cases[] = {
        {"both alike", "20240106\n", "20240106\n", QDate(2024, 1, 6), "20240106\n"},
        {"a killed writer's feed", "20240106\n", nullptr, QDate(2024, 1, 6), "20240106\n"},
        {"an older demo's day beside", "20240106\n", "20230101\n", QDate(2024, 1, 6), "20240106\n"},
        {"an older generator's feed", nullptr, "20230101\n", QDate(2023, 1, 1), "20230101\n"},
        {"a feed's day that is none", "x\n", "20230101\n", QDate(2023, 1, 1), "20230101\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const DemoFeedFiles files(dir.path());
        ASSERT_TRUE(QDir().mkpath(files.feedDir()));
        if (c.own) {
            ASSERT_TRUE(writeFileBytes(DemoFeedFiles::dayFileIn(files.feedDir()), c.own));
        }
        if (c.beside) {
            ASSERT_TRUE(writeFileBytes(files.fromFile(), c.beside));
        }
        EXPECT_EQ(files.firstDay(), c.day);
        QString error;
        EXPECT_TRUE(files.keepFirstDayBeside(&error)) << error.toStdString();
        EXPECT_EQ(readFileBytes(files.fromFile()), c.besideAfter);
    }
}

// The language of the generator's lines, from the session's variables as the C library reads them.
TEST(DemoFeedFiles, TheSessionsLanguage)
{
    const struct {
        std::vector<std::pair<const char*, const char*>> vars;
        bool japanese;
    } cases[] = {
        {{}, false},
        {{{"LANG", "ja_JP.UTF-8"}}, true},
        {{{"LANG", "ja_JP.eucJP"}}, true},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, false},
        {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, true},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, false},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja_JP.UTF-8"}}, true},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:ja:en"}}, true},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en_US:ja"}}, false},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "de"}}, true},
        {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, false}, // LANGUAGE counts for no C locale
        {{{"LANG", "POSIX"}, {"LANGUAGE", "ja"}}, false},
        {{{"LANG", "de_DE.UTF-8"}}, false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env;
        QString vars;
        for (const auto& [name, value] : c.vars) {
            env.insert(QLatin1String(name), QLatin1String(value));
            vars += QStringLiteral("%1=%2 ").arg(QLatin1String(name), QLatin1String(value));
        }
        EXPECT_EQ(japaneseSession(env), c.japanese) << vars.toStdString();
    }
}

// A writer holds the lock as long as it lives; another sees the demo being written and cannot
// take the lock without waiting; a part folder no writer holds is a stopped demo's.
TEST(DemoFeedFiles, OneWriterAtATime)
{
    const struct {
        const char* name;
        bool otherProcess; // else a lock of this process
        bool part;
    } cases[] = {
        {"another program writes", true, true},
        {"another program holds the lock before its part folder", true, false},
        {"another lock of this program", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const DemoFeedFiles files(dir.path());
        if (c.part) {
            ASSERT_TRUE(QDir().mkpath(files.partDir() + "/RACE"));
        }
        EXPECT_FALSE(files.beingWritten());
        EXPECT_EQ(files.partLeft(), c.part);

        std::unique_ptr<LockHolder> holder;
        std::unique_ptr<DemoWriterLock> first;
        if (c.otherProcess) {
            ASSERT_NE(holder = anotherDemoWriter(files), nullptr);
        } else {
            first = std::make_unique<DemoWriterLock>(files);
            ASSERT_EQ(first->take(false), 0);
        }
        EXPECT_TRUE(files.beingWritten());
        EXPECT_FALSE(files.partLeft());
        DemoWriterLock second(files);
        EXPECT_EQ(second.take(false), EWOULDBLOCK);

        // The first writer gone, the second takes the lock; what the first left is a stopped demo's.
        holder.reset();
        first.reset();
        EXPECT_FALSE(files.beingWritten());
        EXPECT_EQ(files.partLeft(), c.part);
        EXPECT_EQ(second.take(false), 0);
        EXPECT_EQ(removeDemoPart(files.partDir()), 0);
        EXPECT_FALSE(QFileInfo::exists(files.partDir()));
    }
}

TEST(DemoProgress, LinesTheGeneratorPrintsAreReadBack)
{
    for (const DemoProgress p : {DemoProgress{0, 1}, DemoProgress{1, 14}, DemoProgress{2407, 2407}}) {
        const std::optional<DemoProgress> read = readDemoProgress(demoProgressLine(p));
        ASSERT_TRUE(read.has_value()) << demoProgressLine(p).toStdString();
        EXPECT_EQ(read->done, p.done);
        EXPECT_EQ(read->total, p.total);
    }
    // Other lines, and counts that cannot be.
    for (const char* line : {"", "Writing the demo feed to /x/progress: 1/2 days", "progress: 1/2", "progress: 3/2 days",
                             "progress: 0/0 days", "progress: -1/2 days", "progress: 1/99999999999 days"})
        EXPECT_FALSE(readDemoProgress(QString::fromUtf8(line)).has_value()) << line;
}

} // namespace
