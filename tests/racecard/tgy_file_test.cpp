#include "racecard/tgy_file.h"

#include "odds_fixture.h"
#include "platform/foldersync.h"
#include "platform/sysreason.h"
#include "platform/ui/msgbox.h"
#include "racecard/racecard_windows.h"
#include "rating/globals.h"
#include "rating/shk_run.h"
#include "rating/ui/shk_hooks.h"
#include "store/marks.h"
#include "support/file_size_limit.h"
#include "support/shared_folders.h"
#include "support/sync_fails.h"
#include "support/together.h"
#include "project_info.h"

#include <QDir>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray sjis(const char* s)
{
    return Cnv_Uni_SJIS(u8(s));
}

// A line from the marks of horses 1, 2 ... given as texts ("" for a blank slot).
QByteArray line(std::initializer_list<const char*> marks)
{
    QByteArray l(6, ' ');
    for (const char* s : marks)
        l += sjis(s).leftJustified(2, ' ');
    return l.leftJustified(42, ' ') + "\r\n";
}

const QByteArray kBlank = QByteArray(42, ' ') + "\r\n";

// Whether some open file holds the save lock of the file.
bool saveLocked(const QString& path)
{
    const ShortSaveWait noWait(0);
    return SaveLock(path).refused();
}

class TgyFileTest : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        gMkFld = tmp.path() + QStringLiteral("ptxt/");
        QDir().mkpath(gMkFld);
        path = gMkFld + u8("UM243東.DAT");
        runnerGrid(uma, 16);
    }
    void TearDown() override { gWorkCols.clear(); }

    bool write(const char* day, const char* raceNum, const char* yflg = "frmMain", const char* yso = "CPU",
               const char* jyo = "05")
    {
        return Upd_TGY_File(u8("2024"), u8("0602"), u8(jyo), u8(raceNum), u8("03"), u8(day), u8(yflg), u8(yso),
                            &uma);
    }
    // Everything in the mark folder, sorted.
    QStringList markFolder() const
    {
        return QDir(gMkFld).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    QByteArray lineAt(const QByteArray& file, int n) const { return file.mid((n - 1) * kTgyLineLen, kTgyLineLen); }
    // Every line of the file blank except those given.
    void expectOnly(const QByteArray& file, std::initializer_list<std::pair<int, QByteArray>> lines)
    {
        ASSERT_EQ(file.size() % kTgyLineLen, 0);
        for (int n = 1; n <= file.size() / kTgyLineLen; ++n) {
            QByteArray want = kBlank;
            for (const auto& [at, l] : lines)
                if (at == n)
                    want = l;
            EXPECT_EQ(lineAt(file, n), want) << "line " << n;
        }
    }

    StringGridModel uma;
    QString path;
};

TEST_F(TgyFileTest, RunnerGridMarksIntoTheRaceLine)
{
    EXPECT_EQ(Mk_TGY_Path(u8("2024"), u8("05"), u8("03")), path);
    uma.setCells(2, 1, u8("◎"));
    uma.setCells(2, 3, u8("○"));
    uma.setCells(2, 16, u8("▲"));
    uma.setCells(3, 7, u8("△")); // a user mark: not the system's
    const QByteArray cpu = line({"◎", "", "○", "", "", "", "", "", "", "", "", "", "", "", "", "▲"});

    // First write, day 1 race 11: 96 blank lines with line 11 marked; horse 7's slot blank.
    ASSERT_TRUE(write("01", "11"));
    QByteArray file = fileBytes(path);
    EXPECT_EQ(file.size(), 4224);
    expectOnly(file, {{11, cpu}});
    EXPECT_EQ(file.mid(10 * kTgyLineLen + 18, 2), "  ");

    // Day 10 race 3: extended to 5280 bytes, line 111 written, line 11 kept.
    ASSERT_TRUE(write("10", "03", "frmMain", "USR"));
    file = fileBytes(path);
    EXPECT_EQ(file.size(), 5280);
    expectOnly(file, {{11, cpu}, {111, line({"", "", "", "", "", "", "△"})}});

    // The same race again with other marks: one line changes, the size stays.
    uma.setCells(2, 1, QString());
    ASSERT_TRUE(write("01", "11"));
    file = fileBytes(path);
    EXPECT_EQ(file.size(), 5280);
    EXPECT_EQ(lineAt(file, 11), line({"", "", "○", "", "", "", "", "", "", "", "", "", "", "", "", "▲"}));
}

TEST_F(TgyFileTest, FileCases)
{
    // No racecourse letter: nothing is created.
    ASSERT_TRUE(write("01", "11", "frmMain", "CPU", "30"));
    EXPECT_TRUE(QDir(gMkFld).isEmpty());

    // A day or race that is no positive number: the file is created or extended, no line written.
    uma.setCells(2, 1, u8("◎"));
    ASSERT_TRUE(write("x", "11"));
    expectOnly(fileBytes(path), {});
    EXPECT_EQ(fileBytes(path).size(), 4224);
    ASSERT_TRUE(write("12", "0"));
    EXPECT_EQ(fileBytes(path).size(), 12 * 528);
    expectOnly(fileBytes(path), {});

    // A day above 8 in a new file: 12 lines a day.
    QFile::remove(path);
    ASSERT_TRUE(write("09", "12"));
    EXPECT_EQ(fileBytes(path).size(), 9 * 528);
    EXPECT_EQ(lineAt(fileBytes(path), 108), line({"◎"}));

    // An existing empty file stays empty.
    writeBytes(path, QByteArray());
    ASSERT_TRUE(write("01", "01"));
    EXPECT_EQ(fileBytes(path), QByteArray());
}

TEST_F(TgyFileTest, MarkSlotsAreTwoBytes)
{
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, const char*>> marks;
        QByteArray want;
    } cases[] = {
        {"full-width marks", {{1, "注"}, {18, "☆"}}, line({"注", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "☆"})},
        {"one byte padded", {{2, "A"}}, line({"", "A"})},
        {"long marks cut at a character", {{1, "◎◎"}, {2, "ｱｲｳ"}, {3, "Aあ"}}, line({"◎", "ｱｲ", "A"})},
        {"a 19th runner passed over", {{19, "◎"}, {5, "○"}}, line({"", "", "", "", "○"})},
    };
    for (const auto& c : cases) {
        StringGridModel g;
        runnerGrid(g, 19);
        for (const auto& [h, m] : c.marks)
            g.setCells(2, h, u8(m));
        const QByteArray l = Mk_TGY_Line(u8("frmMain"), u8("CPU"), &g);
        EXPECT_EQ(l.size(), kTgyLineLen) << c.name;
        EXPECT_EQ(l, c.want) << c.name;
    }
}

TEST_F(TgyFileTest, WorkSetSource)
{
    gWorkCols = QList<QStringList>(40);
    gWorkCols[0] = {u8("◎"), u8("○"), u8("▲"), u8("△"), u8("×"), u8("注")};
    gWorkCols[1] = {u8(""), u8(""), u8(""), u8("☆"), u8(""), u8("")};
    gWorkCols[2] = {u8("03"), u8("00"), u8(""), u8(" 07 "), u8("19"), u8("x")};
    uma.setCells(2, 1, u8("◎")); // the window's grid is not read
    EXPECT_EQ(Mk_TGY_Line(u8("frRcSel"), u8("CPU"), &uma), line({"", "", "◎", "", "", "", "△"}));
    EXPECT_EQ(Mk_TGY_Line(u8("frShmain"), u8("USR"), nullptr), line({"", "", "", "", "", "", "☆"}));

    ASSERT_TRUE(write("02", "05", "frRcSel"));
    expectOnly(fileBytes(path), {{17, line({"", "", "◎", "", "", "", "△"})}});

    gWorkCols.clear();
    EXPECT_EQ(Mk_TGY_Line(u8("frRcSel"), u8("CPU"), nullptr), kBlank);
}

TEST_F(TgyFileTest, PredictionTotalsWriteThroughTheirHook)
{
    registerRaceCardWindows();
    MessageBoxInterceptor box;
    gShkCancel = false;
    gWorkCols = QList<QStringList>(40);
    gWorkCols[1] = {u8("☆"), u8("◎")};
    gWorkCols[2] = {u8("02"), u8("11")};
    writeMarkLine(u8("2024"), u8("0602"), u8("05"), u8("05"), u8("03"), u8("02"), u8("frShmain"), u8("USR"), nullptr);
    expectOnly(fileBytes(path), {{17, line({"", "☆", "", "", "", "", "", "", "", "", "◎"})}});
    EXPECT_FALSE(gShkCancel);
    EXPECT_TRUE(box.shown().isEmpty());

    // A file that cannot be written stops the totals run.
    gMkFld = tmp.path() + QStringLiteral("gone/");
    writeMarkLine(u8("2024"), u8("0602"), u8("05"), u8("06"), u8("03"), u8("02"), u8("frShmain"), u8("USR"), nullptr);
    EXPECT_TRUE(gShkCancel);
    EXPECT_EQ(box.shown().size(), 1);
    gShkCancel = false;
}

// A mark code page 932 lacks cannot go into the Shift-JIS file: its slot stays blank, never "?",
// and the marks are told once, by a box for one race or to a batch that tells them at its end.
TEST_F(TgyFileTest, MarksCodePage932LacksAreLeftBlankAndTold)
{
    registerRaceCardWindows();
    MessageBoxInterceptor box;
    uma.setCells(2, 1, u8("◎"));
    uma.setCells(2, 2, u8("✓"));
    uma.setCells(2, 3, u8("❌"));
    uma.setCells(2, 4, u8("✓"));
    ASSERT_TRUE(write("02", "05"));
    expectOnly(fileBytes(path), {{17, line({"◎"})}});
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(box.shown()[0].text, marksNotWrittenText(path, {u8("✓"), u8("❌")}));
    EXPECT_TRUE(box.shown()[0].text.contains(u8("「✓」「❌」")));

    // A batch gathers them and shows no box of its own.
    box.clear();
    gWorkCols = QList<QStringList>(40);
    gWorkCols[1] = {u8("❌"), u8("○"), u8("🐴")};
    gWorkCols[2] = {u8("01"), u8("02"), u8("03")};
    QStringList unwritten = {u8("❌")};
    writeMarkLine(u8("2024"), u8("0602"), u8("05"), u8("06"), u8("03"), u8("02"), u8("frShmain"), u8("USR"), &unwritten);
    expectOnly(fileBytes(path), {{17, line({"◎"})}, {18, line({"", "○"})}});
    EXPECT_EQ(unwritten, (QStringList{u8("❌"), u8("🐴")}));
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(TgyFileTest, FailedWriteShowsTheFileAndKeepsTheOldOne)
{
    MessageBoxInterceptor box;
    // The box is shown with the file free, so that other programs' saves need not wait on the user.
    box.setWhileShown([this] { EXPECT_FALSE(saveLocked(path)); });
    uma.setCells(2, 1, u8("◎"));
    ASSERT_TRUE(write("01", "11"));
    const QByteArray old = fileBytes(path);
    {
        // Extending the file to day 10 cannot be written.
        FileSizeLimit limit(old.size() + 100);
        EXPECT_FALSE(write("10", "03"));
    }
    EXPECT_EQ(fileBytes(path), old);
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].caption, u8("Quorvel Ver." QV_VERSION));
    EXPECT_EQ(box.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(box.shown()[0].text.startsWith(path + QStringLiteral("\r\n"))) << box.shown()[0].text.toStdString();
    // No temporary file left, and no lock file: the folder belongs to the program that reads the marks.
    EXPECT_EQ(markFolder(), QStringList{u8("UM243東.DAT")});

    // A missing folder.
    box.clear();
    gMkFld = tmp.path() + QStringLiteral("gone/");
    EXPECT_FALSE(write("01", "11"));
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_TRUE(box.shown()[0].text.contains(u8("UM243東.DAT")));
    EXPECT_FALSE(QFileInfo::exists(gMkFld));
}

// Why the marks could not be saved, in Japanese: another program saving the file, a file that
// cannot be read, a disk that refuses the data at the sync or fails as the rename is written (the
// new file then in place, but maybe not kept).
TEST_F(TgyFileTest, TheBoxSaysWhyInJapanese)
{
    MessageBoxInterceptor box;
    const ShortSaveWait noWait(0);
    const struct {
        const char* what;
        bool held;  // another program holds the file's save lock
        bool folder; // a folder stands where the file is
        std::optional<SyncFails::What> sync; // a device that refuses the syncs of files or of folders
        QString text;
    } cases[] = {
        {"held", true, false, {}, path + u8("\r\nファイルに書き込めませんでした。\r\n") + heldLockReason()},
        {"unreadable", false, true, {}, path + u8("\r\nファイルに書き込めませんでした。\r\n") + sysReason(EISDIR)},
        {"refused at the sync", false, false, SyncFails::What::Files,
         path + u8("\r\nファイルに書き込めませんでした。\r\n") + sysReason(ENOSPC)},
        {"refused at the folder's sync", false, false, SyncFails::What::Folders,
         path + u8("\r\nファイルに書き込めませんでした。\r\n") + folderSyncReason(ENOSPC)},
    };
    uma.setCells(2, 1, u8("◎")); // a change to save
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box.clear();
        QDir().rmdir(path);
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else {
            ASSERT_TRUE(write("01", "10")); // an older file
        }
        const QByteArray older = readFileBytes(path);
        std::optional<SaveLock> other;
        if (c.held)
            other.emplace(path); // an open file of its own conflicts as another program's
        std::optional<SyncFails> sync;
        if (c.sync)
            sync.emplace(gMkFld, ENOSPC, *c.sync);
        EXPECT_FALSE(write("01", "11"));
        ASSERT_EQ(box.shown().size(), 1);
        EXPECT_EQ(box.shown()[0].text, c.text);
        if (!c.folder) {
            EXPECT_EQ(readFileBytes(path) == older, c.sync != SyncFails::What::Folders);
            EXPECT_EQ(markFolder(), QStringList{u8("UM243東.DAT")}); // no temporary file left
            QFile::remove(path);
        }
    }
}

// The empty lock file that an earlier version left beside a mark file goes with its next save;
// every other file of the folder stays.
TEST_F(TgyFileTest, LockFilesOfEarlierVersionsGoWithTheNextSave)
{
    MessageBoxInterceptor box;
    for (const char* name : {"UM243東.DAT.lock", "UM243中.DAT.lock", "UM243東.DAT.lock.lock", "notes.lock"})
        ASSERT_TRUE(writeFileBytes(gMkFld + u8(name), {}));
    ASSERT_TRUE(writeFileBytes(gMkFld + u8("UM243京.DAT.lock"), "theirs"));
    for (const char* jyo : {"05", "06", "08"})
        EXPECT_TRUE(write("01", "11", "frmMain", "CPU", jyo));
    EXPECT_EQ(markFolder(), QStringList({u8("UM243中.DAT"), u8("UM243京.DAT"), u8("UM243京.DAT.lock"),
                                         u8("UM243東.DAT"), u8("UM243東.DAT.lock.lock"), u8("notes.lock")}));
    EXPECT_TRUE(box.shown().isEmpty());
}

// Two programs save the marks of one meeting at the same time, one races 1-6, the other 7-12
// of day 1, and each the marks of a meeting of its own, the first saves making the files: every
// save reports success, every race keeps the last marks saved for it, and the mark folder holds
// the mark files alone. So where every lock is taken as on a network folder (NFS: exclusive only
// on a file open for writing, never on a folder; CIFS: never on a folder), on a mount without lock
// support, and in a mark folder without read rights (of mode 333, saved by another user).
TEST_F(TgyFileTest, TwoProgramsSavingMarksOfOneMeetingKeepEachOthersRaces)
{
    MessageBoxInterceptor box;
    constexpr int kSaves = 300;
    // Save i of a program marks race (i mod 6) + its first race with the save's number in the
    // slots of horses 1 and 2.
    auto marks = [](int i) {
        return line({QByteArray::number(i / 100).constData(), QByteArray::number(i % 100).constData()});
    };
    for (const SharedFolder& p : kSharedFolders) {
        SCOPED_TRACE(p.what);
        gMkFld = tmp.path() + QString::number(&p - kSharedFolders) + u'/';
        path = gMkFld + u8("UM243東.DAT");
        ASSERT_TRUE(QDir().mkdir(gMkFld));
        const std::vector<int> status = saveTogetherIn(p, tmp.path(), gMkFld, [&](int k) {
            int failed = 0;
            for (int i = 0; i < kSaves; ++i) {
                gWorkCols = QList<QStringList>(3);
                gWorkCols[0] = {QString::number(i / 100), QString::number(i % 100)};
                gWorkCols[2] = {u8("01"), u8("02")};
                failed += !write("01", QByteArray::number(6 * k + i % 6 + 1).constData(), "frRcSel");
                failed += i % 50 == 0 && !write("01", "01", "frRcSel", "CPU", k == 0 ? "06" : "08");
            }
            return failed == 0 ? 0 : 1;
        });
        ::chmod(QFile::encodeName(gMkFld).constData(), 0700); // listed below
        for (int st : status)
            EXPECT_TRUE(st >= 0 && WIFEXITED(st) && WEXITSTATUS(st) == 0) << "a save reported failure: " << st;
        const QByteArray file = fileBytes(path);
        for (int r = 1; r <= 12; ++r)
            EXPECT_EQ(lineAt(file, r), marks(kSaves - 6 + (r - 1) % 6)) << "race " << r;
        EXPECT_EQ(file.size(), 96 * kTgyLineLen);
        EXPECT_EQ(markFolder(), QStringList({u8("UM243中.DAT"), u8("UM243京.DAT"), u8("UM243東.DAT")}));
    }
}

} // namespace
