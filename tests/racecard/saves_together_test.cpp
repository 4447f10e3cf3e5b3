// Two programs save into one program folder back to back, or 20 ms apart: the marks of one
// meeting, keys of the settings file and names of the names editor. Programs of one user on this
// machine take one lock whatever their environment and lose nothing; programs that take no common
// lock (two computers, with a lock folder each or one whose locks stay on each, no lock to be
// had) lose a change at most where two saves meet within the same moment, and without a lock the
// user is told. Where locks stay on each computer neither takes the other's temporary file. No
// save fails.
#include "card_fixture.h"

#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/ui/msgbox.h"
#include "racecard/chihkn.h"
#include "racecard/tgy_file.h"
#include "store/ini_write.h"
#include "support/shared_folders.h"
#include "support/together.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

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

// What a save saved: the marks, a key of the settings file or a name.
enum Saved { Marks, Key, Name, kSavedKinds };
constexpr const char* kSavedNames[kSavedKinds] = {"races", "keys", "names"};

// The fewest saves of one kind that met another at which the losses tell: saves without the
// check before the rename lose about every second change there, far past the bound of a tenth
// plus two.
constexpr int kMeetingsToTell = 20;

// When one save ran (CLOCK_MONOTONIC, the same in every process of the machine, ns).
struct SaveTime {
    int saved;
    long long from;
    long long to;
};

long long monotonicNs()
{
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Saves apart start this long after their moment at most, at random: two programs on two
// computers do not start a save within the same microsecond, as two timers of one machine do.
constexpr int kStartWithinNs = 1000000;

// One program's saves, back to back or `apartMs` apart, each noted in `times` when it ran; how
// many reported failure (each said on stderr). Apart, the n-th save of each program starts at
// `start` plus n times apartMs (plus up to kStartWithinNs), so that the programs' saves meet
// however busy the machine is.
int saveBackToBack(int k, int apartMs, long long start, std::vector<SaveTime>& times)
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
    long long at = start;
    auto pause = [&] {
        if (!apartMs)
            return;
        at += apartMs * 1000000LL;
        const long long when = at + QRandomGenerator::global()->bounded(kStartWithinNs);
        const timespec t = {time_t(when / 1000000000), long(when % 1000000000)};
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
        }
    };
    for (int i = 0; i < kRounds; ++i) {
        pause();
        gWorkCols = QList<QStringList>(3);
        gWorkCols[0] = {QString::number(i / 100), QString::number(i % 100)};
        gWorkCols[2] = {QStringLiteral("01"), QStringLiteral("02")};
        long long from = monotonicNs();
        if (!Upd_TGY_File(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"),
                          QString::number(raceOf(k, i)), QStringLiteral("03"), QStringLiteral("01"),
                          QStringLiteral("frRcSel"), QStringLiteral("CPU"), nullptr))
            failure(box.shown().last().text);
        times.push_back({Marks, from, monotonicNs()});
        pause();
        QString why;
        from = monotonicNs();
        if (!Wrt_Ini_Str(QStringLiteral("UMA_DB"), settingKey(k, i), QString::number(i), &why))
            failure(why);
        times.push_back({Key, from, monotonicNs()});
        if (i % kNameEvery == 0) {
            pause();
            from = monotonicNs();
            if (const QString m = names.add(nameKana(k, i), QStringLiteral("名"), QStringLiteral("所")); !m.isEmpty())
                failure(m);
            times.push_back({Name, from, monotonicNs()});
        }
    }
    return failed;
}

// Writes the times of one program's saves to `path`, a line each.
bool writeTimes(const QString& path, const std::vector<SaveTime>& times)
{
    QByteArray text;
    for (const SaveTime& t : times)
        text += QByteArray::number(t.saved) + ' ' + QByteArray::number(t.from) + ' ' + QByteArray::number(t.to) + '\n';
    return writeFileBytes(path, text);
}

std::vector<SaveTime> readTimes(const QString& path)
{
    std::vector<SaveTime> times;
    for (const QByteArray& line : readFileBytes(path).split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3)
            times.push_back({f[0].toInt(), f[1].toLongLong(), f[2].toLongLong()});
    }
    return times;
}

// The saves of either program, by what they saved, that ran while the other program saved the
// same: the only ones whose change another save may have taken back. Of the marks only the saves
// that gave a race its last marks count, as only those are checked.
std::array<int, kSavedKinds> savesThatMet(const std::vector<SaveTime>& a, const std::vector<SaveTime>& b)
{
    std::array<int, kSavedKinds> met{};
    const auto count = [&met](const std::vector<SaveTime>& own, const std::vector<SaveTime>& other) {
        int marks = 0;
        for (const SaveTime& s : own) {
            if (s.saved == Marks && marks++ < kRounds - 6)
                continue;
            met[s.saved] += std::any_of(other.begin(), other.end(), [&s](const SaveTime& o) {
                return o.saved == s.saved && o.from <= s.to && s.from <= o.to;
            });
        }
    };
    count(a, b);
    count(b, a);
    return met;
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
    int apartMs = 0;       // the pause before each save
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
        {"two computers, 20 ms apart", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None, false, true, FlockKind::Local,
         20},
        {"two computers, locks that stay on each", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None, false, true,
         FlockKind::PerComputer},
        {"two computers, locks that stay on each, 20 ms apart", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None,
         false, true, FlockKind::PerComputer, 20},
        {"two computers, one lock folder whose locks stay on each", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::None,
         false, false, FlockKind::PerComputerLockFolder},
        {"two computers, one lock folder whose locks stay on each, 20 ms apart", {nullptr, nullptr}, {"tmp", "tmp"},
         Squat::None, false, false, FlockKind::PerComputerLockFolder, 20},
    };
    std::string notRun;
    std::string seldomMet;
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

        // Exit code: bit 1 a save reported failure, bit 2 not told as it should be, 4 not set up.
        const FlockAs as(c.kind);
        const long long start = monotonicNs();
        const std::vector<int> status = runTogether(2, [&](int k) {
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
            int told = 0;
            SaveLock::setUnlockedHook([&told](const QString&) { ++told; });
            std::vector<SaveTime> times;
            const int failed = saveBackToBack(k, c.apartMs, start, times);
            if (!writeTimes(row + QStringLiteral("times%1").arg(k), times))
                return 4;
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
        const std::array<int, kSavedKinds> met = savesThatMet(readTimes(row + "times0"), readTimes(row + "times1"));
        std::printf("%s: races lost %d of 12, keys %d of %d, names %d of %d; saves that met %d, %d, %d\n", c.what,
                    racesLost, keysLost, 2 * kRounds, namesLost, 2 * kRounds / kNameEvery, met[Marks], met[Key],
                    met[Name]);
        // Without a common lock a change is lost only where two saves of the file meet, and as a
        // save reads the file again just before its rename, seldom there: a few in a hundred of
        // the saves that met (those whose renames fall within microseconds), where without that
        // check about every second lost its change. Back to back a tenth of all saves may lose
        // theirs; 20 ms apart, a tenth of those that met plus two, and a row that met too seldom
        // to tell says so.
        if (commonLock) {
            EXPECT_EQ(racesLost + keysLost + namesLost, 0);
        } else if (c.apartMs) {
            const int lost[kSavedKinds] = {racesLost, keysLost, namesLost};
            for (int s = 0; s < kSavedKinds; ++s)
                EXPECT_LE(lost[s] * 10, met[s] + 20) << kSavedNames[s] << " lost " << lost[s] << ", saves that met "
                                                     << met[s];
            if (*std::max_element(met.begin(), met.end()) < kMeetingsToTell) {
                char counts[64];
                std::snprintf(counts, sizeof counts, " (%d, %d, %d)", met[Marks], met[Key], met[Name]);
                seldomMet += std::string(seldomMet.empty() ? "" : ", ") + '"' + c.what + '"' + counts;
            }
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
        notRun += ": only root can make a folder another user's";
    if (!seldomMet.empty())
        seldomMet += ": no kind of save met another " + std::to_string(kMeetingsToTell)
            + " times, too seldom to tell whether those that met kept their change";
    if (!notRun.empty() || !seldomMet.empty())
        GTEST_SKIP() << notRun << (notRun.empty() || seldomMet.empty() ? "" : "; ") << seldomMet;
}

} // namespace
