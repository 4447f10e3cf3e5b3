// The in-place rewrite of a runner's stored user mark.
#include "store/glb_dclr.h"
#include "store/useryoso.h"
#include "support/store_fixture.h"
#include "support/sync_fails.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class UserYosoLine : public StoreTest {
protected:
    // A stored runner line (CR LF included) of race RaceNum of 2024-06-02 at 東京.
    static QByteArray line(const char* raceNum, const char* umaban, const QString& bamei, const char* mark = "")
    {
        RecordBuilder b(SE_Layout());
        b.set("DataKubun", "2").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("RaceNum", raceNum)
            .set("Umaban", umaban).set("KettoNum", "2020100001").set("Bamei", bamei).set("UserYoso", mark);
        return b.bytes().mid(2);
    }
    QString path() const { return Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05")); }
    void store(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path()).path());
        writeBytes(path(), bytes);
    }
    UserYosoWrite rewrite(const char* raceNum, const char* umaban, const QString& bamei, const QString& code)
    {
        return Upd_SE_UserYoso_Line(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"),
                                    QString::fromLatin1(raceNum), QString::fromLatin1(umaban), bamei, code);
    }
};

TEST_F(UserYosoLine, OnlyTheTwoBytesOfTheFirstMatchingRecordChange)
{
    const QString ni = QStringLiteral("ニ");
    // Three races; the runner of race 11 stands in the middle, twice, and its name ends in a
    // full-width blank in the stored line.
    const QByteArray stored = line("10", "02", ni) + line("11", "01", QStringLiteral("イチ"), "_3")
                              + line("11", "02", ni + QStringLiteral("　"), "_2") + line("11", "02", ni, "_2")
                              + line("12", "02", ni);
    const int len = SE_Layout().lineLen();
    const int markAt = 2 * len + SE_Layout().field(QStringLiteral("UserYoso")).pos - 1;
    struct Case {
        const char* name;
        const char* raceNum;
        const char* umaban;
        QString code;
        UserYosoWrite result;
        QByteArray mark; // the first match's mark afterwards
    };
    const Case cases[] = {
        {"a mark", "11", "02", QStringLiteral("_1"), UserYosoWrite::Written, "_1"},
        {"no mark writes two blanks", "11", "02", QString(), UserYosoWrite::Written, "  "},
        {"no such horse number", "11", "09", QStringLiteral("_1"), UserYosoWrite::NoRunner, "_2"},
        {"no such race", "09", "02", QStringLiteral("_1"), UserYosoWrite::NoRunner, "_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(stored);
        EXPECT_EQ(rewrite(c.raceNum, c.umaban, ni, c.code), c.result);
        const QByteArray after = fileBytes(path());
        ASSERT_EQ(after.size(), stored.size());
        EXPECT_EQ(after.mid(markAt, 2), c.mark);
        EXPECT_EQ(after.left(markAt), stored.left(markAt));
        EXPECT_EQ(after.mid(markAt + 2), stored.mid(markAt + 2)); // the duplicate keeps its "_2"
    }
}

// A mark the card shows as stored is on the disk: a power cut right after keeps it.
TEST_F(UserYosoLine, AWrittenMarkIsOnTheDiskAtOnce)
{
    const QString ni = QStringLiteral("ニ");
    store(line("11", "02", ni, "_2"));
    const PowerCut cut(gDataDir, path());
    ASSERT_EQ(rewrite("11", "02", ni, QStringLiteral("_1")), UserYosoWrite::Written);
    const PowerCut::Tree held = cut.held();
    const auto on = held.find(path().mid(gDataDir.size()));
    ASSERT_NE(on, held.end());
    EXPECT_EQ(on->second, line("11", "02", ni, "_1"));
}

TEST_F(UserYosoLine, NothingOffALineBoundaryNoFileAndFileErrors)
{
    const QString ni = QStringLiteral("ニ");
    // A torn write before the runner's line moves it off the 566-byte grid: it is left alone.
    const QByteArray torn = line("10", "01", ni).left(100) + line("11", "02", ni);
    store(torn);
    EXPECT_EQ(rewrite("11", "02", ni, QStringLiteral("_1")), UserYosoWrite::NoRunner);
    EXPECT_EQ(fileBytes(path()), torn);
    // A record on the grid that is no whole line (no CR LF at its end) is left alone too.
    QByteArray broken = line("11", "02", ni);
    broken[broken.size() - 1] = ' ';
    store(broken);
    EXPECT_EQ(rewrite("11", "02", ni, QStringLiteral("_1")), UserYosoWrite::NoRunner);
    EXPECT_EQ(fileBytes(path()), broken);

    // A missing file is told apart from a missing runner: the store is not where it was.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(rewrite("11", "02", ni, QStringLiteral("_1")), UserYosoWrite::NoFile);
    EXPECT_FALSE(QFileInfo::exists(path()));
    // A file that cannot be opened for writing is an error, not a silent success.
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_THROW(rewrite("11", "02", ni, QStringLiteral("_1")), StoreError);
}

} // namespace
