// The store's file access: the write session's rules against the writers without one, broken
// lines, a failed write, and two processes creating one file.
#include "runner_records.h"
#include "store/glb_dclr.h"
#include "support/file_size_limit.h"
#include "support/qstring_util.h"
#include "support/refusal.h"
#include "support/store_fixture.h"
#include "support/sync_fails.h"
#include "support/together.h"

#include "store/storefile_io.h"

#include "platform/foldersync.h"
#include "platform/openfiles.h"
#include "platform/sysreason.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QThread>

#include <functional>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace storesession_test {

// A race of racecourse 05 in November 2024 (or another month) with its name and MakeDate.
QByteArray race(const char* raceNum, const char* name = "A", const char* makeDate = "20241101",
                const char* monthDay = "1103")
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", monthDay)
        .set("JyoCD", "05").set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", raceNum).set("Hondai", name)
        .set("TrackCD", "11").set("Kyori", "1600");
    return b.bytes();
}

QByteArray line(const QByteArray& rec)
{
    return RA_Layout().buildLine(rec.constData(), rec.size());
}

QString store(const QByteArray& rec)
{
    if (!Set_RA_Rec(rec, rec.size(), gRARec))
        return QStringLiteral("not copied");
    try {
        switch (RGaiyoADD(QStringLiteral("05"))) {
        case WriteResult::Created: return QStringLiteral("Created");
        case WriteResult::Appended: return QStringLiteral("Appended");
        case WriteResult::Replaced: return QStringLiteral("Replaced");
        case WriteResult::Kept: return QStringLiteral("Kept");
        case WriteResult::Refused: return QStringLiteral("Refused");
        }
    } catch (const StoreError&) {
        return QStringLiteral("StoreError");
    }
    return QString();
}

// The name of a stored race, or "-" when it is not found.
QString found(const char* raceNum, const QString& monthDay = QStringLiteral("1103"))
{
    const QByteArray l = Fnd_RA_Rec("2024", monthDay, "05", QString::fromLatin1(raceNum));
    return l.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(Get_RA_FieldA(l, "Hondai").trimmed());
}

QString raPath(const QString& monthDay = QStringLiteral("1103"))
{
    return Mk_RA_Path("2024", monthDay, "05");
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

using Tree = std::map<QString, QByteArray>;

class StoreSessionTest : public StoreTest {
protected:
    Tree tree() const
    {
        Tree t;
        QDirIterator it(gDataDir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            t[p.mid(gDataDir.size())] = fileBytes(p);
        }
        return t;
    }
    // A fresh store of its own for each pass of a case.
    void freshStore(const QString& name)
    {
        gDataDir = tmp.path() + name + u'/';
        makeRecordFolders(gDataDir);
        dropRaceFileCache();
    }
    // A fresh store of one file on the disk, whose writes start a sync in the background after
    // each byte until the guard returned ends.
    [[nodiscard]] auto freshStoreSyncedEarly(const QString& name)
    {
        freshStore(name);
        EXPECT_EQ(store(race("01", "A")), QStringLiteral("Created"));
        StoreWriteSession::writeBackActive();
        StoreWriteSession::configure(true, StoreWriteSession::DefaultFiles, StoreWriteSession::DefaultMaxBytes, 1);
        return qScopeGuard([] { StoreWriteSession::configure(true); });
    }
};

struct SessionCase {
    const char* name;
    std::function<void()> before; // the store before the session
    std::function<QStringList(const StoreWriteSession*)> run;
    QStringList expected;
    int maxOpenFiles = StoreWriteSession::DefaultFiles;
};

// Each case runs once with plain writers and once inside a session: both give the expected
// results and the same bytes, and no descriptor stays open after the session.
TEST_F(StoreSessionTest, RulesMatchTheWritersWithoutASession)
{
    const SessionCase cases[] = {
        {"a key appended then replaced", nullptr,
         [](const StoreWriteSession*) {
             return QStringList{store(race("01", "A")), store(race("02", "B")), store(race("03", "C")),
                                store(race("03", "D", "20241102")), found("01"), found("02"), found("03")};
         },
         {"Created", "Appended", "Appended", "Replaced", "A", "B", "D"}},
        {"a merge keeps the stored line", nullptr,
         [](const StoreWriteSession*) {
             return QStringList{store(race("01", "A", "20241102")), store(race("01", "B", "20241101")), found("01")};
         },
         {"Created", "Kept", "A"}},
        {"a torn tail when the file is first opened",
         [] { putFile(raPath(), line(race("01")) + line(race("02")).left(500)); },
         [](const StoreWriteSession*) {
             return QStringList{store(race("03", "C")), found("02"), found("03"),
                                QString::number(readStoreFile(raPath()).size())};
         },
         {"Appended", "-", "C", "2540"}},
        {"more files than the open-file cap", nullptr,
         [](const StoreWriteSession* s) {
             QStringList out;
             for (const char* raceNum : {"01", "02"}) {
                 for (const char* month : {"0103", "0203", "0303", "0403"}) {
                     out << store(race(raceNum, month, "20241101", month));
                     if (s) {
                         EXPECT_LE(s->heldFiles(), 2);
                     }
                 }
             }
             out << store(race("01", "X", "20241101", "0103")) << found("01", QStringLiteral("0103"))
                 << found("02", QStringLiteral("0403"));
             return out;
         },
         {"Created", "Created", "Created", "Created", "Appended", "Appended", "Appended", "Appended", "Replaced",
          "X", "0403"},
         2},
        {"a writer error in the middle", nullptr,
         [](const StoreWriteSession* s) {
             QStringList out{store(race("01"))};
             QDir().mkpath(raPath(QStringLiteral("1203"))); // a folder where the month file should be
             out << store(race("01", "A", "20241101", "1203"));
             if (s) {
                 EXPECT_EQ(s->heldFiles(), 1);
             }
             out << store(race("02")) << found("02");
             return out;
         },
         {"Created", "StoreError", "Appended", "A"}},
        {"a lookup after a write", nullptr,
         [](const StoreWriteSession*) {
             const auto cached = [] {
                 const QByteArray l = findRaceLineCached("2024", "1103", "05", "11");
                 return QString::fromLatin1(Get_RA_FieldA(l, "Hondai").trimmed());
             };
             QStringList out{store(race("11", "A")), cached(), store(race("11", "B", "20241102")), cached()};
             // The runner writer copies the race's fields from the line just written.
             testrec::storeSE(testrec::seRecord("05"));
             const QByteArray se = Fnd_SE_Rec("2024", "1103", "05", "11", testrec::kHorse);
             out << QString::fromLatin1(Get_SE_FieldA(se, "Kyori"));
             return out;
         },
         {"Created", "A", "Replaced", "B", "1600"}},
        {"a lookup by other fields after a replace", nullptr,
         [](const StoreWriteSession*) {
             // The horse number is no key of the writer: entries come without one.
             const auto byUmaban = [](const char* umaban) {
                 return QString::fromLatin1(Get_SE_FieldA(Fnd_SE_RecByUmaban("2024", "1103", "05", "11", umaban), "KettoNum"));
             };
             testrec::storeSE(testrec::seRecord("05").set("Umaban", "00"));
             QStringList out{byUmaban("00")};
             testrec::storeSE(testrec::seRecord("05"));
             return out << byUmaban("00") << byUmaban("03");
         },
         {testrec::kHorse, "", testrec::kHorse}},
        {"an in-place patch of a held file", nullptr,
         [](const StoreWriteSession*) {
             testrec::storeSE(testrec::seRecord("05"));
             Upd_SE_Odds("2024", "1103", "05", "11", "03", "0123", "3");
             return QStringList{
                 QString::fromLatin1(Get_SE_FieldA(Fnd_SE_RecByUmaban("2024", "1103", "05", "11", "03"), "Odds"))};
         },
         {"0123"}},
        {"an in-place patch after a broken line",
         [] {
             // A line cut short before the race card of race 11, and a torn last line.
             const QByteArray race12 = line(race("12"));
             QByteArray card = line(race("11"));
             card[0] = '2';
             putFile(raPath(), line(race("10")) + race12.left(700) + "\r\n" + card + race12.left(300));
         },
         [](const StoreWriteSession*) {
             Upd_RA_HassoTime("2024", "1103", "05", "11", "", "1545");
             return QStringList{QString::fromLatin1(Get_RA_FieldA(Fnd_RA_Rec("2024", "1103", "05", "11"), "HassoTime")),
                                QString::number(readStoreFile(raPath()).size())};
         },
         {"1545", "2540"}},
    };
    for (const SessionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree trees[2];
        for (int withSession : {0, 1}) {
            freshStore(QStringLiteral("%1-%2").arg(QLatin1String(c.name)).arg(withSession));
            if (c.before)
                c.before();
            const int fds = openDescriptors();
            {
                std::optional<StoreWriteSession> session;
                if (withSession)
                    session.emplace(StoreWriteSession::RepairNotice(), c.maxOpenFiles);
                EXPECT_EQ(c.run(session ? &*session : nullptr), c.expected) << "with session: " << withSession;
            }
            EXPECT_EQ(openDescriptors(), fds);
            trees[withSession] = tree();
        }
        EXPECT_EQ(trees[0], trees[1]);
    }
}

// Past its caps the session lets go a file whose write-back rewrites nothing (a month file only
// appended to) before one whose stored lines changed, which a write-back replaces whole and which
// would be replaced again if it were taken back and changed, until files to replace take more
// than three quarters of the cap: then the least recently used goes, whatever it is. At most four
// files held; the first `changed` month files are stored before the session and changed in it,
// six new ones follow.
TEST_F(StoreSessionTest, AFileToReplaceIsLetGoAfterFilesOnlyAppendedTo)
{
    const struct Case {
        const char* name;
        int changed;
        QStringList replacedEarly; // changed files on disk in their new form before the session ends
    } cases[] = {
        {"one file changed", 1, {}},
        {"three changed: three quarters of the cap", 3, {}},
        {"four changed: the least recently used goes", 4, {"0103"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore(QString::fromLatin1(c.name).left(10));
        QStringList months;
        for (int m = 1; m <= c.changed + 6; ++m)
            months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + QStringLiteral("03");
        for (int i = 0; i < c.changed; ++i)
            ASSERT_EQ(store(race("01", "A", "20241101", qPrintable(months[i]))), QStringLiteral("Created"));
        {
            StoreWriteSession session(StoreWriteSession::RepairNotice(), 4);
            for (int i = 0; i < months.size(); ++i) {
                EXPECT_EQ(store(race("01", "B", "20241102", qPrintable(months[i]))),
                          i < c.changed ? QStringLiteral("Replaced") : QStringLiteral("Created"));
                EXPECT_LE(session.heldFiles(), 4);
            }
            QStringList early;
            for (int i = 0; i < c.changed; ++i) {
                if (fileBytes(raPath(months[i])) == line(race("01", "B", "20241102", qPrintable(months[i]))))
                    early << months[i];
            }
            EXPECT_EQ(early, c.replacedEarly);
        }
        for (const QString& m : std::as_const(months))
            EXPECT_EQ(fileBytes(raPath(m)), line(race("01", "B", "20241102", qPrintable(m)))) << qPrintable(m);
    }
}

// A held file is counted against the cap by the buffer that holds it: one of the file's size,
// not one rounded up to a power of two nor a larger buffer left by a file let go, which would
// crowd out files the run needs again. Month files of 240 races (304,800 bytes; its index takes
// 4 KiB) and of one race are looked up in order, one file held at most.
TEST_F(StoreSessionTest, AHeldFileIsCountedAtItsSize)
{
    // Races 01 to 20 of days 03, 04 ... of a month, up to `races`.
    const auto monthFile = [](const char* month, int races) {
        QByteArray bytes;
        for (int i = 0; i < races; ++i) {
            const QByteArray raceNum = QByteArray::number(101 + i % 20).mid(1);
            const QByteArray monthDay = month + QByteArray::number(103 + i / 20).mid(1);
            bytes += line(race(raceNum.constData(), "A", "20241101", monthDay.constData()));
        }
        putFile(raPath(QString::fromLatin1(month) + QStringLiteral("03")), bytes);
    };
    const struct Case {
        const char* name;
        std::vector<const char*> lookups; // month files, the last one held at the end
        qint64 size;                      // of the last one
    } cases[] = {
        {"a file read whole", {"0103"}, 240 * 1270},
        {"a small file after a large one let go", {"0103", "0203", "0303"}, 1270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore(QString::fromLatin1(c.name).left(12));
        monthFile("01", 240);
        monthFile("02", 1);
        monthFile("03", 1);
        StoreWriteSession session(StoreWriteSession::RepairNotice(), 1);
        for (const char* monthDay : c.lookups)
            EXPECT_EQ(found("01", QString::fromLatin1(monthDay)), QStringLiteral("A"));
        EXPECT_EQ(session.heldFiles(), 1);
        EXPECT_GE(session.bytesHeld(), c.size);
        EXPECT_LE(session.bytesHeld(), c.size + (8 << 10));
    }
}

// However many files a session is allowed to hold and keep open, it keeps no more open than its
// share of what the process may open; the others stay held, and every line still reaches its file.
TEST_F(StoreSessionTest, ASessionKeepsNoMoreFilesOpenThanTheProcessMayOpen)
{
    const int share = openfiles::share();
    // Month file i: twelve a year from 1990.
    const auto key = [](int i) {
        const QString month = QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        return std::pair{QString::number(1990 + i / 12), month + QStringLiteral("03")};
    };
    const int fds = openDescriptors();
    StoreWriteSession session(StoreWriteSession::RepairNotice(), 2 * share, 0, 2 * share);
    int most = 0;
    for (int i = 0; i < share + 8; ++i) {
        const auto [year, monthDay] = key(i);
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", "7").set("MakeDate", "20241101").set("Year", year).set("MonthDay", monthDay)
            .set("JyoCD", "05").set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", "01").set("Hondai", "A");
        const QByteArray rec = b.bytes();
        ASSERT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
        ASSERT_EQ(RGaiyoADD(QStringLiteral("05")), WriteResult::Created);
        most = std::max(most, session.openDescriptors());
    }
    EXPECT_EQ(most, share);
    EXPECT_LE(openDescriptors() - fds, share);
    EXPECT_EQ(session.heldFiles(), share + 8);
    session.finish();
    for (int i = 0; i < share + 8; ++i) {
        const auto [year, monthDay] = key(i);
        EXPECT_FALSE(Fnd_RA_Rec(year, monthDay, QStringLiteral("05"), QStringLiteral("01")).isEmpty()) << i;
    }
}

// A run that comes back to more files than it may keep open, as a setup comes back to the horses'
// index files every race day: the files stay held without their descriptors, nothing is written
// while the run goes on, and each file is written once at the end, whether its lines were changed
// (a replace) or only appended to.
TEST_F(StoreSessionTest, FilesBeyondTheOpenFileCapStayHeldAndAreWrittenOnce)
{
    constexpr int kFiles = 6, kRounds = 3, kOpen = 2;
    const auto month = [](int i) { return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("03"); };
    const struct Case {
        const char* name;
        bool stored; // each file holds race 01 before the run, which every round changes
    } cases[] = {{"lines changed", true}, {"lines appended", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore(QString::fromLatin1(c.name).left(12));
        for (int i = 0; c.stored && i < kFiles; ++i)
            ASSERT_EQ(store(race("01", "A", "20241101", qPrintable(month(i)))), QStringLiteral("Created"));
        // Month file i in a round: race 01 changed, or a race of the round's number added.
        const auto roundRace = [&c, &month](int round, int i) {
            const QByteArray makeDate = "2024110" + QByteArray::number(round + 1);
            const QByteArray raceNum = c.stored ? QByteArray("01") : "0" + QByteArray::number(round);
            return race(raceNum.constData(), "B", makeDate.constData(), qPrintable(month(i)));
        };
        const int fds = openDescriptors();
        const quint64 changesBefore = storeChangeCount();
        StoreWriteSession session(StoreWriteSession::RepairNotice(), 0, 0, kOpen);
        for (int round = 1; round <= kRounds; ++round) {
            for (int i = 0; i < kFiles; ++i) {
                EXPECT_EQ(store(roundRace(round, i)), c.stored      ? QStringLiteral("Replaced")
                                                      : round == 1 ? QStringLiteral("Created")
                                                                   : QStringLiteral("Appended"));
                EXPECT_LE(session.openDescriptors(), kOpen);
                EXPECT_LE(openDescriptors() - fds, kOpen);
            }
        }
        EXPECT_EQ(session.heldFiles(), kFiles);
        EXPECT_EQ(storeChangeCount(), changesBefore) << "written while the run goes on";
        session.finish();
        EXPECT_EQ(storeChangeCount() - changesBefore, quint64(kFiles));
        for (int i = 0; i < kFiles; ++i) {
            QByteArray expected;
            for (int round = c.stored ? kRounds : 1; round <= kRounds; ++round)
                expected += line(roundRace(round, i));
            EXPECT_EQ(fileBytes(raPath(month(i))), expected) << qPrintable(month(i));
        }
    }
}

// Another program writes a file after the session released its descriptor (the session holds
// its bytes, without the lock): a file the run had not changed since it was last written is read
// again, so the other program's line is found and kept; one the run had changed fails to be
// written back, and the other program's file is left as it wrote it.
TEST_F(StoreSessionTest, AHeldFileAnotherProgramWroteMeanwhileIsReadAgainOrAnError)
{
    const struct Case {
        const char* name;
        bool writtenBack; // the run's line was on disk before the descriptor went
        QStringList expected;
        QByteArray left; // the file in the end: races of these numbers
    } cases[] = {
        {"unchanged since written back", true, {"Created", "Created", "Appended", "O", "C", "done"}, "010203"},
        {"changed by the run", false, {"Created", "Created", "Appended", "-", "C", "StoreError"}, "02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore(QString::fromLatin1(c.name).left(12));
        QStringList out;
        {
            StoreWriteSession session(StoreWriteSession::RepairNotice(), 0, 0, 1);
            out << store(race("01", "A"));
            if (c.writtenBack)
                StoreWriteSession::writeBackActive();
            out << store(race("01", "X", "20241101", "0203")); // another file: the first one's descriptor goes
            QFile other(raPath());
            EXPECT_TRUE(other.open(QIODevice::Append));
            other.write(line(race("02", "O")));
            other.close();
            out << store(race("03", "C")) << found("02") << found("03");
            try {
                session.finish();
                out << QStringLiteral("done");
            } catch (const StoreError& e) {
                EXPECT_EQ(e.path(), raPath());
                out << QStringLiteral("StoreError");
            }
        }
        EXPECT_EQ(out, c.expected);
        QByteArray left;
        for (qsizetype i = 0; i < c.left.size(); i += 2) {
            const QByteArray raceNum = c.left.mid(i, 2);
            left += line(race(raceNum.constData(), raceNum == "01" ? "A" : raceNum == "02" ? "O" : "C"));
        }
        EXPECT_EQ(fileBytes(raPath()), left);
        EXPECT_EQ(fileBytes(raPath(QStringLiteral("0203"))), line(race("01", "X", "20241101", "0203")));
    }
}

// A line of another length before the end (an editor, a disk fault): the writer rewrites the file
// with its whole lines first, so no later line is cut or written across a line boundary.
TEST_F(StoreSessionTest, BrokenLinesAreDroppedBeforeAWrite)
{
    const QByteArray l1 = line(race("01", "A")), l2 = line(race("02", "B")), l3 = line(race("03", "C"));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool named;      // rewritten and named in the log; otherwise only a torn tail is cut
        bool keepsThird; // the third race's line survives
    } cases[] = {
        {"a short line", l1 + l2.left(500) + "\r\n" + l3, true, true},
        {"a longer line", l1 + l2.left(600) + "xxxxx" + l2.mid(600) + l3, true, true},
        {"a line without CR", l1 + l2.left(1268) + "\n" + l3, true, true},
        // Nothing tells the third line from one shifted by the broken bytes before it.
        {"a torn write glued to the next line", l1 + l2.left(500) + l3, true, false},
        {"a torn last line", l1 + l3 + l2.left(500), false, true},
    };
    QStringList warnings;
    static QStringList* s_warnings = nullptr;
    s_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        s_warnings->append(m);
    });
    for (const Case& c : cases) {
        for (int withSession : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (withSession ? " in a session" : ""));
            freshStore(QStringLiteral("%1-%2").arg(QLatin1String(c.name)).arg(withSession));
            putFile(raPath(), c.bytes);
            warnings.clear();
            QStringList named;
            {
                std::optional<StoreWriteSession> session;
                if (withSession)
                    session.emplace([&named](const QString& path) { named << path; });
                EXPECT_EQ(store(race("04", "D")), QStringLiteral("Appended"));
                EXPECT_EQ((QStringList{found("01"), found("02"), found("03"), found("04")}),
                          (QStringList{"A", "-", c.keepsThird ? "C" : "-", "D"}));
            }
            EXPECT_EQ(fileBytes(raPath()), l1 + (c.keepsThird ? l3 : QByteArray()) + line(race("04", "D")));
            const QStringList expected = c.named ? QStringList{raPath()} : QStringList();
            if (withSession)
                EXPECT_EQ(named, expected);
            else
                EXPECT_EQ(warnings.filter(raPath()).size(), expected.size());
            EXPECT_EQ(QDir(QFileInfo(raPath()).path()).entryList(QDir::Files).size(), 1); // no file left beside it
        }
    }
    qInstallMessageHandler(previous);
}

// A full disk or a file-size limit cuts a write short (a session's at its write-back): the file is
// cut back to its length before the write, so no half line is left for a lookup to return or a
// later append to follow.
TEST_F(StoreSessionTest, AFailedWriteLeavesTheFileAsItWas)
{
    for (int withSession : {0, 1}) {
        SCOPED_TRACE(withSession ? "in a session" : "without a session");
        freshStore(QStringLiteral("limit-%1").arg(withSession));
        ASSERT_EQ(store(race("01", "A")), QStringLiteral("Created"));
        const QByteArray before = fileBytes(raPath());
        {
            std::optional<StoreWriteSession> session;
            if (withSession)
                session.emplace();
            {
                const FileSizeLimit limit(before.size() + 500); // room for part of the next line only
                if (session) {
                    EXPECT_EQ(store(race("02", "B")), QStringLiteral("Appended"));
                    EXPECT_THROW(session->finish(), StoreError);
                } else {
                    EXPECT_EQ(store(race("02", "B")), QStringLiteral("StoreError"));
                }
            }
            EXPECT_EQ(fileBytes(raPath()), before);
            EXPECT_EQ(found("02"), QStringLiteral("-"));
            EXPECT_EQ(store(race("03", "C")), QStringLiteral("Appended"));
        }
        EXPECT_EQ(fileBytes(raPath()), before + line(race("03", "C")));
    }
}

// A disk that refuses a replace's data only at the sync (a full thin disk, a quota), or that fails
// as its rename is written (at the folder's sync): the run's end, or without a session the write
// that repairs a broken file, fails with the Japanese reason. The first leaves the file as it
// was; the second the new file in place, which may not be kept.
TEST_F(StoreSessionTest, AReplaceTheDiskRefusesAtASyncFailsWithTheReason)
{
    const QByteArray a = line(race("01", "A")), b = line(race("01", "B", "20241102")), c = line(race("02", "C"));
    const QString unwritten = QStringLiteral("書き込めません（%1）").arg(sysReason(ENOSPC));
    const struct {
        const char* what;
        bool session; // a run's replace; else a writer's repair of a file with a broken line
        SyncFails::What fails;
        int err;
        QString reason;
        QByteArray after;
    } cases[] = {
        {"a run, the file's sync", true, SyncFails::What::Files, ENOSPC, unwritten, a},
        {"a run, the folder's sync", true, SyncFails::What::Folders, EIO, folderSyncReason(EIO), b},
        {"a repair, the file's sync", false, SyncFails::What::Files, ENOSPC, unwritten, a + "broken\r\n" + c},
        {"a repair, the folder's sync", false, SyncFails::What::Folders, EIO, folderSyncReason(EIO), a + c},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        freshStore(QStringLiteral("sync-%1").arg(&k - cases));
        putFile(raPath(), k.session ? a : a + "broken\r\n" + c);
        std::optional<StoreWriteSession> session;
        if (k.session)
            session.emplace();
        QString reason = QStringLiteral("none");
        {
            const SyncFails fails(QFileInfo(raPath()).path(), k.err, k.fails);
            const QByteArray rec = race("01", "B", "20241102");
            ASSERT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
            try {
                EXPECT_EQ(RGaiyoADD(QStringLiteral("05")), WriteResult::Replaced);
                if (session)
                    session->finish();
            } catch (const StoreError& e) {
                reason = e.message();
            }
            EXPECT_GT(fails.refused(), 0);
        }
        session.reset();
        EXPECT_EQ(reason, k.reason);
        EXPECT_EQ(fileBytes(raPath()), k.after);
        EXPECT_EQ(QDir(QFileInfo(raPath()).path()).entryList(QDir::Files), QStringList{QFileInfo(raPath()).fileName()});
    }
}

// The file systems a store may lie on: a local disk's, where one syncfs reaches the disk, a FAT
// disk's, where one syncfs and one flush do, and a FUSE mount and a CIFS share, where only a sync
// of each file and folder does.
const struct {
    const char* what;
    long kind; // as fstatfs reports it; 0: the local disk
} kFileSystems[] = {{"local", 0}, {"vfat", OtherFileSystem::Vfat}, {"FUSE", OtherFileSystem::Fuse}, {"CIFS", OtherFileSystem::Cifs}};

// A device stopped right after a run or a writer that replaced files: every file replaced is the
// new one after a remount, each new file synced before its rename and each folder after (on a
// FUSE mount over a file system that logs per file, each file again under its new name), on any
// file system. A run syncs each folder it renamed into once, however many files it replaced
// there, and on a local or FAT disk the new files with one sync of their file system.
TEST_F(StoreSessionTest, AReplaceIsOnTheDiskWithOneSyncAFolder)
{
    const struct {
        const char* what;
        bool session;
        QStringList years;
        QStringList monthDays;
        int descriptors; // the session's (0: as many as it likes)
        int folderSyncs;
        int fileSystemSyncs; // on a local disk; none elsewhere
        int fatSyncs; // of folders and of the file system on a FAT disk: one syncfs a batch and a folder
    } cases[] = {
        {"a run, two folders of three files", true, {"2024", "2025"}, {"0103", "0203", "0303"}, 0, 2, 1, 5},
        // Half the descriptors a batch: each new file synced alone.
        {"a run with two descriptors", true, {"2024", "2025"}, {"0103", "0203", "0303"}, 2, 2, 6, 10},
        {"writers without a session", false, {"2024", "2025"}, {"0103", "0203"}, 0, 4, 0, 4},
    };
    const auto yearRace = [](const QString& year, const char* name, const char* makeDate, const QString& monthDay) {
        QByteArray rec = race("01", name, makeDate, monthDay.toLatin1().constData());
        rec.replace(11, 4, year.toLatin1());
        return rec;
    };
    for (const auto& fs : kFileSystems) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(fs.what);
            freshStore(QStringLiteral("stopped-%1-%2").arg(&c - cases).arg(&fs - kFileSystems));
            for (const QString& year : c.years)
                for (const QString& monthDay : c.monthDays)
                    ASSERT_EQ(store(yearRace(year, "A", "20241101", monthDay)), QStringLiteral("Created"));
            // A device is of one kind: what earlier cases left unsynced goes to the disk first.
            StoreWriteSession::writeBackActive();
            std::optional<OtherFileSystem> other;
            if (fs.kind)
                other.emplace(gDataDir, fs.kind);
            const RenamesWatched watched(gDataDir);
            const PowerCut cut(gDataDir, tmp.path());
            {
                std::optional<StoreWriteSession> session;
                if (c.session)
                    session.emplace(StoreWriteSession::RepairNotice(), 0, 0, c.descriptors);
                for (const QString& year : c.years) {
                    for (const QString& monthDay : c.monthDays) {
                        // Without a session, a broken line makes the writer replace the file.
                        if (!c.session)
                            putFile(Mk_RA_Path(year, monthDay, "05"), "broken\r\n" + fileBytes(Mk_RA_Path(year, monthDay, "05")));
                        ASSERT_EQ(store(yearRace(year, "B", "20241102", monthDay)), QStringLiteral("Replaced"));
                    }
                }
                if (session)
                    session->finish();
            }
            const qsizetype files = c.years.size() * c.monthDays.size();
            EXPECT_EQ(watched.renamed().size(), files);
            EXPECT_TRUE(watched.unsynced().isEmpty()) << watched.unsynced().join(u' ').toStdString();
            EXPECT_TRUE(cut.renamedUnsynced().isEmpty()) << cut.renamedUnsynced().join(u' ').toStdString();
            EXPECT_EQ(watched.folderSyncs(),
                      fs.kind == OtherFileSystem::Vfat ? c.fatSyncs : c.folderSyncs + (fs.kind ? 0 : c.fileSystemSyncs));
            const PowerCut::Tree held = cut.held();
            for (const QString& year : c.years) {
                for (const QString& monthDay : c.monthDays) {
                    const QString path = Mk_RA_Path(year, monthDay, "05");
                    EXPECT_EQ(fileBytes(path), line(yearRace(year, "B", "20241102", monthDay)));
                    // A writer's line after the repair is synced at the next key, a run's at its end.
                    const auto on = held.find(path.mid(gDataDir.size()));
                    if (c.session) {
                        EXPECT_EQ(on == held.end() ? "none" : on->second, fileBytes(path));
                    }
                }
            }
        }
    }
}

// The files a thread wrote are its own until it syncs them: another thread's sync meanwhile
// neither takes them (nor the failure of their sync) nor leaves them out of the writer's own. On
// a share, where each file is synced alone, whose disk refuses the first thread's files.
TEST_F(StoreSessionTest, AnotherThreadsSyncTakesNoFileThisThreadWrote)
{
    freshStore(QStringLiteral("threads"));
    const auto ofYear = [](const char* year) {
        QByteArray rec = race("01", "A");
        rec.replace(11, 4, year);
        return rec;
    };
    StoreWriteSession::writeBackActive();
    const OtherFileSystem share(gDataDir, OtherFileSystem::Cifs);
    ASSERT_EQ(store(ofYear("2024")), QStringLiteral("Created"));
    const QString mine = Mk_RA_Path("2024", "1103", "05");
    const SyncFails fails(QFileInfo(mine).path(), EIO);
    QString other = QStringLiteral("not run");
    std::thread([&] {
        try {
            other = store(ofYear("2025"));
            StoreWriteSession::writeBackActive();
        } catch (const std::exception& e) {
            other = QString::fromUtf8(e.what());
        }
    }).join();
    EXPECT_EQ(other, QStringLiteral("Created"));
    EXPECT_EQ(fails.refused(), 0);
    QString path = QStringLiteral("none");
    try {
        StoreWriteSession::writeBackActive();
    } catch (const StoreError& e) {
        path = e.path();
    }
    EXPECT_EQ(path, mine);
}

// A power cut right after a run recorded how far it got takes back none of the lines written
// before: at each key (writeBackActive) every store file written since the last one is on the
// disk with its folder, in a session or by the writers without one, also a new file in a new
// folder and a file let go of while the run went on, on any file system.
TEST_F(StoreSessionTest, EveryLineWrittenBeforeAKeyIsOnTheDiskAtTheKey)
{
    const auto dayRace = [](const char* raceNum, const char* name, const char* year, const char* monthDay) {
        QByteArray rec = race(raceNum, name, "20241102", monthDay);
        rec.replace(11, 4, year);
        return rec;
    };
    const struct {
        const char* what;
        bool session;
        int maxFiles;
        QList<QByteArray> records; // stored in order, then the key
    } cases[] = {
        {"lines appended in a session", true, StoreWriteSession::DefaultFiles,
         {race("02", "B"), race("03", "C"), race("04", "D")}},
        {"a line replaced and lines appended", true, StoreWriteSession::DefaultFiles,
         {race("01", "B", "20241102"), race("02", "C", "20241102", "1203")}},
        {"files let go while the run went on", true, 1,
         {race("02", "B"), race("02", "B", "20241101", "1203"), race("03", "C")}},
        {"a new file in a new folder", true, StoreWriteSession::DefaultFiles, {dayRace("01", "N", "2031", "0105")}},
        {"the writers without a session", false, 0, {race("02", "B"), dayRace("01", "N", "2032", "0105")}},
    };
    for (const auto& fs : kFileSystems) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(fs.what);
            freshStore(QStringLiteral("key-%1-%2").arg(&c - cases).arg(&fs - kFileSystems));
            ASSERT_EQ(store(race("01", "A")), QStringLiteral("Created"));
            // A device is of one kind: what earlier cases left unsynced goes to the disk first.
            StoreWriteSession::writeBackActive();
            std::optional<OtherFileSystem> other;
            if (fs.kind)
                other.emplace(gDataDir, fs.kind);
            const PowerCut cut(gDataDir, tmp.path());
            {
                std::optional<StoreWriteSession> session;
                if (c.session)
                    session.emplace(StoreWriteSession::RepairNotice(), c.maxFiles);
                for (const QByteArray& rec : c.records)
                    ASSERT_NE(store(rec), QStringLiteral("StoreError"));
                StoreWriteSession::writeBackActive();
                const Tree held = cut.held(), now = tree();
                QStringList lost;
                for (const auto& [name, bytes] : now) {
                    if (!held.count(name) || held.at(name) != bytes)
                        lost << name;
                }
                EXPECT_TRUE(held == now) << "not on the disk: " << lost.join(u' ').toStdString();
            }
        }
    }
}

// The file and the reason the write-back before a key fails with ("none" when it goes through).
std::pair<QString, QString> keyRefusal(const std::function<void()>& key = StoreWriteSession::writeBackActive)
{
    return refusalOf(key);
}

// A disk that refuses the lines at the key's sync (a full thin disk, a failing stick): the key is
// not written, and the run ends with the Japanese reason naming the store file.
TEST_F(StoreSessionTest, LinesTheDiskRefusesAtAKeysSyncFailTheKeyWithTheReason)
{
    for (int withSession : {0, 1}) {
        SCOPED_TRACE(withSession ? "in a session" : "without a session");
        freshStore(QStringLiteral("refused-%1").arg(withSession));
        ASSERT_EQ(store(race("01", "A")), QStringLiteral("Created"));
        StoreWriteSession::writeBackActive(); // nothing owed from before
        std::optional<StoreWriteSession> session;
        if (withSession)
            session.emplace();
        ASSERT_EQ(store(race("02", "B")), QStringLiteral("Appended"));
        const SyncFails fails(gDataDir, EIO);
        const auto [path, reason] = keyRefusal();
        EXPECT_EQ(reason, storeio::linesSyncReason(EIO));
        EXPECT_EQ(path, raPath());
        EXPECT_GT(fails.refused(), 0);
    }
}

// Lines start for the disk in the background as they are written; a failure met there is the
// disk's only report of it, so the next key fails with it even when the key's own sync goes
// through.
TEST_F(StoreSessionTest, ABackgroundSyncsFailureFailsTheNextKey)
{
    const auto restore = freshStoreSyncedEarly(QStringLiteral("early"));
    {
        const SyncFails fails(gDataDir, EIO);
        ASSERT_EQ(store(race("02", "B")), QStringLiteral("Appended"));
        for (int waited = 0; fails.refused() == 0 && waited < 60000; waited += 5)
            QThread::msleep(5);
        ASSERT_GT(fails.refused(), 0) << "no sync started in the background";
    }
    const auto [path, reason] = keyRefusal();
    EXPECT_EQ(reason, storeio::linesSyncReason(EIO));
    EXPECT_EQ(path, raPath());
    // Reported once: the next key goes through.
    EXPECT_NO_THROW(StoreWriteSession::writeBackActive());
}

// A thread's syncs are its own, as the files it wrote: the failure of a sync that another thread's
// writes started in the background fails that thread's next key, and this one's only where it was
// a sync of the whole file system (a local disk's) while this thread's lines there waited for
// theirs.
TEST_F(StoreSessionTest, AnotherThreadsFailedSyncFailsThisThreadsKeyOnlyWhereItCoveredItsLines)
{
    const struct {
        const char* what;
        long kind; // of the store's file system, as fstatfs reports it; 0: the local disk
        bool mineBefore; // this thread's lines written before the other thread's failed sync
        bool mineFail;
    } cases[] = {
        {"a local disk, this thread's lines written after", 0, false, false},
        {"a local disk, this thread's lines waiting", 0, true, true},
        {"a share, this thread's lines waiting", OtherFileSystem::Cifs, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto restore = freshStoreSyncedEarly(QStringLiteral("own-failure-%1").arg(&c - cases));
        std::optional<OtherFileSystem> other;
        if (c.kind)
            other.emplace(gDataDir, c.kind);
        QByteArray rec = race("01", "A");
        rec.replace(11, 4, "2025");
        const QString theirs = Mk_RA_Path("2025", "1103", "05");
        const auto mine = [] {
            EXPECT_EQ(store(race("02", "B")), QStringLiteral("Appended"));
            // Its own sync in the background ended.
            EXPECT_EQ(keyRefusal([] { StoreWriteSession::settle(); }).second, QStringLiteral("none"));
        };
        if (c.mineBefore)
            mine();
        std::promise<void> failed, keyed;
        std::pair<QString, QString> others{QStringLiteral("not run"), QString()};
        std::thread writer([&] {
            const SyncFails fails(QFileInfo(theirs).path(), EIO);
            const QString stored = store(rec);
            for (int waited = 0; fails.refused() == 0 && waited < 60000; waited += 5)
                QThread::msleep(5);
            others.first = stored == u"Created" && fails.refused() > 0 ? QStringLiteral("none") : stored;
            failed.set_value();
            keyed.get_future().wait();
            if (others.first == u"none")
                others = keyRefusal();
        });
        failed.get_future().wait();
        if (!c.mineBefore)
            mine();
        const auto [path, reason] = keyRefusal();
        keyed.set_value();
        writer.join();
        EXPECT_EQ(reason, c.mineFail ? storeio::linesSyncReason(EIO) : QStringLiteral("none"));
        EXPECT_EQ(path, c.mineFail ? theirs : QString());
        EXPECT_EQ(others.first, theirs);
        EXPECT_EQ(others.second, storeio::linesSyncReason(EIO));
    }
}

// The sync of what was written runs while the run goes on: its outcome is known once a later
// call waited for it, true when the lines are on the disk and false when the disk refused them;
// a call with nothing new to sync shares the ticket of the sync under way.
TEST_F(StoreSessionTest, ASyncsOutcomeIsKnownOnceItIsWaitedFor)
{
    const struct {
        const char* what;
        bool refused; // the disk refuses the lines
        std::vector<int> outcome; // of each ticket: 1 on the disk, 0 refused
    } cases[] = {
        {"synced", false, {1, 1}},
        {"refused", true, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore(QString::fromLatin1(c.what));
        ASSERT_EQ(store(race("01", "A")), QStringLiteral("Created"));
        StoreWriteSession::writeBackActive();
        const StoreWriteSession session;
        ASSERT_EQ(store(race("02", "B")), QStringLiteral("Appended"));
        std::optional<SyncFails> fails;
        if (c.refused)
            fails.emplace(gDataDir, EIO);
        const quint64 tickets[] = {StoreWriteSession::writeBackStart(), StoreWriteSession::writeBackStart()};
        EXPECT_EQ(tickets[0], tickets[1]);
        EXPECT_FALSE(StoreWriteSession::synced(tickets[0]).has_value());
        const auto [path, reason] = keyRefusal([] { StoreWriteSession::settle(); });
        std::vector<int> outcome;
        for (const quint64 t : tickets)
            outcome.push_back(StoreWriteSession::synced(t).value_or(-1));
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(reason, c.refused ? storeio::linesSyncReason(EIO) : QStringLiteral("none"));
        EXPECT_EQ(path, c.refused ? raPath() : QString());
    }
}

// New lines wait for the sync under way before they go to the disk: its outcome is known then,
// and only the thread that started it may wait for it.
TEST_F(StoreSessionTest, NewLinesSettleTheSyncUnderWayFirst)
{
    freshStore(QStringLiteral("next"));
    const StoreWriteSession session;
    ASSERT_EQ(store(race("01", "A")), QStringLiteral("Created"));
    const quint64 first = StoreWriteSession::writeBackStart();
    EXPECT_FALSE(StoreWriteSession::synced(first).has_value());
    std::string elsewhere;
    std::thread([&elsewhere] {
        try {
            StoreWriteSession::settle();
        } catch (const std::logic_error& e) {
            elsewhere = e.what();
        }
    }).join();
    EXPECT_FALSE(elsewhere.empty()) << "another thread settled the sync under way";
    ASSERT_EQ(store(race("02", "B")), QStringLiteral("Appended"));
    const quint64 second = StoreWriteSession::writeBackStart();
    EXPECT_NE(second, first);
    EXPECT_EQ(StoreWriteSession::synced(first), std::optional<bool>(true));
    EXPECT_FALSE(StoreWriteSession::synced(second).has_value());
    StoreWriteSession::settle();
    EXPECT_EQ(StoreWriteSession::synced(second), std::optional<bool>(true));
}

// A store folder that cannot be made (a file, or a link to no folder, in the way) names its
// reason, as a file that cannot be written does; in a session or not, and the record folders of a
// new store.
TEST_F(StoreSessionTest, AFolderThatCannotBeMadeNamesItsReason)
{
    const QString reason = QStringLiteral("フォルダーを作成できません（%1）").arg(sysReason(ENOTDIR));
    const struct {
        const char* what;
        bool session;
        bool recordFolders; // makeRecordFolders; else a writer's race day folder
    } cases[] = {
        {"a writer", false, false},
        {"a writer in a session", true, false},
        {"the record folders", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore(QStringLiteral("folder-%1").arg(&c - cases));
        const QString blocked = c.recordFolders ? gDataDir + QStringLiteral("SE") : QFileInfo(raPath()).path();
        QDir(blocked).removeRecursively();
        if (c.recordFolders)
            putFile(blocked, "in the way");
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("missing/folder"), blocked));
        const auto [path, why] = refusalOf([&] {
            if (c.recordFolders) {
                makeRecordFolders(gDataDir);
                return;
            }
            std::optional<StoreWriteSession> session;
            if (c.session)
                session.emplace();
            ASSERT_TRUE(Set_RA_Rec(race("01", "A"), race("01", "A").size(), gRARec));
            RGaiyoADD(QStringLiteral("05"));
            if (session)
                session->finish();
        });
        EXPECT_EQ(why, reason);
        EXPECT_EQ(path, blocked);
    }
}

// A replace killed before its rename leaves the new file beside the old one: the next writer to
// lock the file removes it, whatever it then writes.
TEST_F(StoreSessionTest, ANewFileLeftByAKilledReplaceIsRemoved)
{
    for (int withSession : {0, 1}) {
        SCOPED_TRACE(withSession ? "in a session" : "without a session");
        freshStore(QStringLiteral("left-%1").arg(withSession));
        ASSERT_EQ(store(race("01", "A")), QStringLiteral("Created"));
        putFile(raPath() + QStringLiteral(".new"), line(race("01", "B")).left(700));
        {
            std::optional<StoreWriteSession> session;
            if (withSession)
                session.emplace();
            EXPECT_EQ(store(race("02", "B")), QStringLiteral("Appended"));
        }
        EXPECT_EQ(QDir(QFileInfo(raPath()).path()).entryList(QDir::Files), QStringList{QFileInfo(raPath()).fileName()});
        EXPECT_EQ(fileBytes(raPath()), line(race("01", "A")) + line(race("02", "B")));
    }
}

// Two processes store a race each into a file that does not exist yet, in a folder that does not
// exist yet, starting at the same moment: every race reported as written is in the file.
TEST_F(StoreSessionTest, TwoProcessesCreatingOneFileLoseNoLine)
{
    int bothWritten = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const QString year = QString::number(3000 + trial);
        const std::vector<int> status = runTogether(2, [&](int k) {
            QByteArray rec = race(k == 0 ? "01" : "02");
            rec.replace(11, 4, year.toLatin1());
            const QString result = store(rec);
            return result == QLatin1String("Created") || result == QLatin1String("Appended") ? 0 : 1;
        });
        bool written[2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_GE(status[k], 0) << "trial " << trial;
            ASSERT_TRUE(WIFEXITED(status[k])) << "trial " << trial;
            written[k] = WEXITSTATUS(status[k]) == 0;
        }
        bothWritten += written[0] && written[1];
        const QByteArray bytes = fileBytes(Mk_RA_Path(year, "1103", "05"));
        EXPECT_EQ(bytes.size() % 1270, 0) << "trial " << trial;
        for (int k = 0; k < 2; ++k) {
            if (written[k]) {
                EXPECT_FALSE(Fnd_RA_Rec(year, "1103", "05", k == 0 ? "01" : "02").isEmpty()) << "trial " << trial;
            }
        }
    }
    EXPECT_GT(bothWritten, 0);
}

} // namespace storesession_test
