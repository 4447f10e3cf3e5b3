// Two programs save into one program folder back to back, or in turns that make each save meet
// one of the other's: the marks of one meeting, keys of the settings file and names of the names
// editor. Programs of one user on this machine take one lock whatever their environment and lose
// nothing; programs that take no common lock (two computers, with a lock folder each or one whose
// locks stay on each, no lock to be had) lose a change at most where two saves meet within the
// same moment, none to a save that came between a save's read and its check, and without a lock
// the user is told. Where locks stay on each computer neither takes the other's temporary file.
// No save fails, however slow the machine.
#include "card_fixture.h"

#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/savefile.h"
#include "platform/ui/msgbox.h"
#include "racecard/chihkn.h"
#include "racecard/tgy_file.h"
#include "store/ini_write.h"
#include "support/shared_folders.h"
#include "support/together.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 60;
constexpr int kNameEvery = 3; // a name every third round

QString settingKey(int k, int i)
{
    return QStringLiteral("p%1_%2").arg(k).arg(i);
}

QString nameKana(int k, int i)
{
    return QStringLiteral("テスト%1ー%2").arg(k).arg(i);
}

// The race program k marks in round i: races 1-6 for the first, 7-12 for the second.
int raceOf(int k, int i)
{
    return 6 * k + i % 6 + 1;
}

// The line of marks saved in round i: the round's number in the slots of horses 1 and 2.
QByteArray marksLine(int i)
{
    QByteArray l(6, ' ');
    l += QByteArray::number(i / 100).leftJustified(2, ' ') + QByteArray::number(i % 100).leftJustified(2, ' ');
    return l.leftJustified(42, ' ') + "\r\n";
}

// Makes the two programs' saves meet, in turns over a socket between them: in turn n one program
// (the first in even turns) stops in its save once it has read the file and written its new one,
// until the other has made its own n-th save whole, and the other waits for that. So each save
// meets one that changed its file after it read it, however fast or slow either runs, and only
// the check before the rename keeps that change.
class Turns {
public:
    Turns(int k, int end) : m_k(k), m_end(end) {}

    // Runs save, this program's n-th; false when the other program ended, or this one's save did
    // not stop where the other waits for it.
    bool take(int n, const std::function<void()>& save)
    {
        if (n % 2 != m_k) {
            if (!heard())
                return false;
            save();
            return tell() && heard();
        }
        bool stopped = false;
        bool resumed = false;
        setSaveStep([&](SaveStep at, int) {
            if (at == SaveStep::Written && !stopped) {
                stopped = true;
                resumed = tell() && heard();
            }
        });
        save();
        setSaveStep(nullptr);
        return resumed && tell();
    }

private:
    bool tell() const
    {
        const char c = 't';
        return ::send(m_end, &c, 1, MSG_NOSIGNAL) == 1;
    }
    // False at the end of the stream: the other program ended.
    bool heard() const
    {
        char c;
        ssize_t r;
        while ((r = ::recv(m_end, &c, 1, 0)) < 0 && errno == EINTR) {
        }
        return r == 1;
    }

    int m_k;
    int m_end;
};

// One program's saves, back to back or, given turns, each meeting one of the other program's; how
// many reported failure (each said on stderr), or -1 when the turns broke off.
int saveBackToBack(int k, Turns* turns)
{
    const MessageBoxInterceptor box;
    StringGridModel grid;
    grid.setColCount(kHknCols);
    HknSheet names(ChiKind::Kishu, grid);
    QStringList unreadable;
    names.Set_Grid(unreadable);
    int failed = 0;
    auto failure = [&failed](const QString& why) {
        ++failed;
        std::fprintf(stderr, "%s\n", qPrintable(why));
    };
    int n = 0;
    auto save = [&](const std::function<void()>& body) {
        if (!turns) {
            body();
            return true;
        }
        return turns->take(n++, body);
    };
    for (int i = 0; i < kRounds; ++i) {
        const bool marked = save([&] {
            gWorkCols = QList<QStringList>(3);
            gWorkCols[0] = {QString::number(i / 100), QString::number(i % 100)};
            gWorkCols[2] = {QStringLiteral("01"), QStringLiteral("02")};
            if (!Upd_TGY_File(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"),
                              QString::number(raceOf(k, i)), QStringLiteral("03"), QStringLiteral("01"),
                              QStringLiteral("frRcSel"), QStringLiteral("CPU"), nullptr))
                failure(box.shown().last().text);
        });
        const bool keyed = marked && save([&] {
            QString why;
            if (!Wrt_Ini_Str(QStringLiteral("UMA_DB"), settingKey(k, i), QString::number(i), &why))
                failure(why);
        });
        const bool named = keyed && (i % kNameEvery != 0 || save([&] {
            if (const QString m = names.add(nameKana(k, i), QStringLiteral("名"), QStringLiteral("所")); !m.isEmpty())
                failure(m);
        }));
        if (!named)
            return -1;
    }
    return failed;
}

enum class Squat { None, OtherUsers, Link };

struct Together {
    const char* what;
    const char* xdg[2];    // XDG_RUNTIME_DIR of the two programs, in the row's folder; null: unset
    const char* tmpdir[2]; // their TMPDIR, in the row's folder
    Squat squat;           // what another user left at the lock folder's place in "sys"
    bool noLockFolder;     // nowhere for locks at all
    bool computers;        // two computers, each with its own lock folder
    FlockKind kind = FlockKind::Local; // the locks of the program folder's files (and of the lock
                                       // folder: PerComputerLockFolder)
    bool meet = false;     // each save made to meet one of the other's (Turns)
};

class SavesTogether : public CardStoreTest {
protected:
    void TearDown() override
    {
        gWorkCols.clear();
        CardStoreTest::TearDown();
    }
};

TEST_F(SavesTogether, NoChangeLostButWhereTwoSavesMeetWithoutACommonLock)
{
    const Together cases[] = {
        {"with and without XDG_RUNTIME_DIR", {"xdg", nullptr}, {"tmp", "tmp"}, Squat::None, false, false},
        {"two TMPDIRs", {nullptr, nullptr}, {"tmp", "tmp2"}, Squat::None, false, false},
        {"the lock folder another user's", {nullptr, nullptr}, {"sys", "sys"}, Squat::OtherUsers, false, false},
        {"a link in place of the lock folder", {nullptr, nullptr}, {"sys", "sys"}, Squat::Link, false, false},
        {"no folder for locks", {nullptr, nullptr}, {"not-a-folder", "not-a-folder"}, Squat::None, true, false},
        {"two computers", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None, false, true},
        {"two computers, saves that meet", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None, false, true,
         FlockKind::Local, true},
        {"two computers, locks that stay on each", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None, false, true,
         FlockKind::PerComputer},
        {"two computers, locks that stay on each, saves that meet", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None,
         false, true, FlockKind::PerComputer, true},
        {"two computers, one lock folder whose locks stay on each", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None,
         false, false, FlockKind::PerComputerLockFolder},
        {"two computers, one lock folder whose locks stay on each, saves that meet", {nullptr, nullptr},
         {"tmp", "tmp"}, Squat::None, false, false, FlockKind::PerComputerLockFolder, true},
    };
    std::string notRun;
    for (const Together& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.squat == Squat::OtherUsers && ::geteuid() != 0) {
            notRun += std::string(notRun.empty() ? "" : ", ") + '"' + c.what + '"';
            continue;
        }
        const QString row = tmp.path() + QString::number(&c - cases) + u'/';
        for (const char* sub : {"", "ptxt", "file", "xdg", "tmp", "tmp2", "sys", "home", "elsewhere"})
            ASSERT_TRUE(QDir().mkpath(row + QString::fromLatin1(sub)));
        ASSERT_EQ(::chmod(QFile::encodeName(row + "sys").constData(), 01777), 0);
        gExeDir = row;
        gMkFld = row + QStringLiteral("ptxt/");
        gFileDir = row + QStringLiteral("file/");
        const QString squatted = row + QStringLiteral("sys/quorvel-") + QString::number(::geteuid());
        if (c.squat == Squat::OtherUsers) {
            ASSERT_TRUE(QDir().mkdir(squatted));
            ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), 65534, 65534), 0);
        } else if (c.squat == Squat::Link) {
            ASSERT_TRUE(QFile::link(row + QStringLiteral("elsewhere"), squatted));
        }
        const bool commonLock = !c.computers && !c.noLockFolder && c.kind != FlockKind::PerComputerLockFolder;
        const QString notAFolder = row + QStringLiteral("not-a-folder");
        ASSERT_TRUE(writeFileBytes(notAFolder, "x"));

        // Exit code: bit 1 a save reported failure, bit 2 not told as it should be, 4 not set up,
        // 8 the turns broke off.
        const FlockAs as(c.kind);
        const std::vector<int> status = runPaired([&](int k, int end) {
            if (c.noLockFolder)
                SaveLock::setPlaces({QFile::encodeName(notAFolder), QFile::encodeName(notAFolder)});
            else
                SaveLock::setPlaces({QFile::encodeName(row + "sys"), QFile::encodeName(row + "home")});
            if (c.xdg[k])
                ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(row + c.xdg[k]).constData(), 1);
            else
                ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("TMPDIR", QFile::encodeName(row + c.tmpdir[k]).constData(), 1);
            if (c.computers && !becomeComputer(row, k == 0 ? "aaaaaaaa" : "bbbbbbbb", false))
                return 4;
            // A save made to wait for the other's whole save meets that one save, however long the
            // wait: with its merge deadline passed at once, as on a machine slow without end, it
            // still saves.
            const ShortMergeDeadline deadline(c.meet ? 0 : mergeDeadlineMs.load());
            int told = 0;
            SaveLock::setUnlockedHook([&told](const QString&) { ++told; });
            Turns turns(k, end);
            const int failed = saveBackToBack(k, c.meet ? &turns : nullptr);
            if (failed < 0)
                return 8;
            return (failed ? 1 : 0) | (told == (c.noLockFolder ? 1 : 0) ? 0 : 2);
        });
        for (int st : status)
            EXPECT_TRUE(st >= 0 && WIFEXITED(st) && WEXITSTATUS(st) == 0) << "status " << st;

        const QByteArray marks = fileBytes(gMkFld + u8("UM243東.DAT"));
        int racesLost = 0;
        for (int r = 1; r <= 12; ++r)
            racesLost += marks.mid((r - 1) * kTgyLineLen, kTgyLineLen) != marksLine(kRounds - 6 + (r - 1) % 6);
        const IniFile ini(settingsFilePath());
        QStringList unreadable;
        QStringList kanas;
        for (const ChiName& n : Rd_Hkn_File(Hkn_File_Path(ChiKind::Kishu), unreadable))
            kanas << n.kana;
        int keysLost = 0;
        int namesLost = 0;
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < kRounds; ++i) {
                keysLost += ini.readString(QStringLiteral("UMA_DB"), settingKey(k, i)) != QString::number(i);
                namesLost += i % kNameEvery == 0 && !kanas.contains(nameKana(k, i));
            }
        }
        std::printf("%s: races lost %d of 12, keys %d of %d, names %d of %d\n", c.what, racesLost, keysLost,
                    2 * kRounds, namesLost, 2 * kRounds / kNameEvery);
        // Without a common lock a change is lost only where two saves of the file meet within the
        // same moment. Made to meet in turns, each save has the other's whole save come between
        // its read and its check, and the check before the rename keeps every such change
        // (without it, every second save loses its change); back to back, a tenth of all saves may
        // lose theirs.
        if (commonLock || c.meet) {
            EXPECT_EQ(racesLost + keysLost + namesLost, 0);
        } else {
            EXPECT_LE(racesLost * 100, 12 * 10);
            EXPECT_LE(keysLost * 100, 2 * kRounds * 10);
            EXPECT_LE(namesLost * 100, 2 * kRounds / kNameEvery * 10);
        }
        // The temporary files of the saves went with them.
        EXPECT_EQ(QDir(gMkFld).entryList(QDir::Files | QDir::Hidden), QStringList{u8("UM243東.DAT")});
        for (const QString& folder : {row, gFileDir})
            EXPECT_EQ(QDir(folder).entryList({"*.~*"}, QDir::Files | QDir::Hidden), QStringList())
                << folder.toStdString();
        EXPECT_EQ(QDir(row + "elsewhere").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    if (!notRun.empty())
        GTEST_SKIP() << notRun << ": only root can make a folder another user's";
}

} // namespace
