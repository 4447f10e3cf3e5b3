#include "runner_records.h"
#include "support/store_fixture.h"

#include <QDate>
#include <QFileInfo>

namespace {

using namespace testrec;

// A list of entries "date + code" from a compact text of dates.
QByteArray runs(std::initializer_list<const char*> dates, const char* code = "05")
{
    QByteArray out;
    for (const char* d : dates)
        out += QByteArray(d) + code;
    return out;
}

// Full list: 150 runs with dates counting down from 20240530 (only the numbers' order matters).
QByteArray fullList()
{
    QByteArray out;
    for (int i = 0; i < urdidx::MaxEntries; ++i)
        out += QByteArray::number(20240530 - i) + "05";
    return out;
}

TEST(RunListMerge, NewestFirstOneEntryPerDate)
{
    struct Case {
        const char* what;
        QByteArray list, entry, want;
    } cases[] = {
        {"first run", "", "2024110305", "2024110305"},
        {"newer run goes to the front", runs({"20241020"}), "2024110305", "2024110305" + runs({"20241020"})},
        {"older run goes behind every newer one", runs({"20241103", "20240901"}), "2024100144",
         runs({"20241103"}) + "2024100144" + runs({"20240901"})},
        {"oldest run goes last", runs({"20241103"}), "2023123130", runs({"20241103"}) + "2023123130"},
        {"listed date keeps its code", runs({"20241103", "20240901"}), "2024110344", runs({"20241103", "20240901"})},
        {"a full list drops its oldest run", fullList(), "2024060105", "2024060105" + fullList().left(1490)},
        {"a run older than a full list stays out", fullList(), "2023010105", fullList()},
        {"a listed date in a full list", fullList(), "2024053030", fullList()},
    };
    for (const auto& c : cases) {
        const QByteArray got = urdidx::mergeRunList(c.list, c.entry);
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_LE(got.size(), urdidx::ListWidth) << c.what;
    }
    // A gap in the full list: the new run goes in, the oldest drops off.
    QByteArray gap = fullList();
    gap.replace(10, 10, "2024052805"); // 0529 missing
    const QByteArray merged = urdidx::mergeRunList(gap, "2024052930");
    EXPECT_EQ(merged.mid(10, 10), QByteArray("2024052930"));
    EXPECT_EQ(merged.size(), 1500);
    EXPECT_EQ(merged.right(10), gap.mid(1480, 10));
}

class HorseIndex : public StoreTest {};

TEST_F(HorseIndex, FirstRunMakesTheRecordLaterRunsMergeIntoIt)
{
    const QString path = Mk_UM_Path(kHorse, "udx");
    EXPECT_EQ(mk_URDidx(kHorse, Cnv_Uni_SJIS(QStringLiteral("テストホース")), "1", "20241020", "05"), WriteResult::Created);
    EXPECT_EQ(QFileInfo(path).size(), 1549);
    EXPECT_EQ(Get_URDidx(kHorse), QStringLiteral("2024102005"));

    // The results record of the same race: one entry, the new name replaces the old one.
    EXPECT_EQ(mk_URDidx(kHorse, Cnv_Uni_SJIS(QStringLiteral("　新しい名前　")), "2", "20241020", "05"),
              WriteResult::Replaced);
    mk_URDidx(kHorse, Cnv_Uni_SJIS(QStringLiteral("新しい名前")), "2", "20240901", "44");
    mk_URDidx(kHorse, Cnv_Uni_SJIS(QStringLiteral("新しい名前")), "2", "20241103", "08");
    mk_URDidx("2021105699", "B", "1", "20241103", "08"); // another horse of the file
    const QByteArray bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 2 * 1549);
    EXPECT_EQ(bytes.left(47), QByteArray(kHorse) + "2" + Cnv_Uni_SJIS(QStringLiteral("新しい名前")).leftJustified(36, ' '));
    EXPECT_EQ(bytes.mid(1547, 2), QByteArray("\r\n"));
    EXPECT_EQ(Get_URDidx(kHorse), QStringLiteral("202411030820241020052024090144"));
    EXPECT_EQ(Get_URDidx("2021105699"), QStringLiteral("2024110308"));
}

TEST_F(HorseIndex, MissingHorseOrFileGivesEmptyText)
{
    EXPECT_EQ(Get_URDidx(kHorse), QString());
    mk_URDidx(kHorse, "A", "1", "20241020", "05");
    EXPECT_EQ(Get_URDidx("2021105601"), QString());
    EXPECT_EQ(Get_URDidx(QLatin1String(kHorse) + QLatin1Char(' ')), QString());
    EXPECT_EQ(mk_URDidx("20/1105678", "A", "1", "20241020", "05"), WriteResult::Refused);
}

TEST_F(HorseIndex, FullRecordKeepsItsLengthBothWays)
{
    for (int i = 0; i < urdidx::MaxEntries; ++i)
        mk_URDidx(kHorse, "A", "1", QDate(2024, 5, 30).addDays(-i).toString(u"yyyyMMdd").toLatin1(), "05");
    ASSERT_EQ(Get_URDidx(kHorse).size(), 1500);
    mk_URDidx(kHorse, "A", "1", "20240601", "06");
    mk_URDidx(kHorse, "A", "1", "20230101", "06");
    const QString runs = Get_URDidx(kHorse);
    EXPECT_EQ(runs.size(), 1500);
    EXPECT_TRUE(runs.startsWith(QStringLiteral("2024060106")));
    EXPECT_TRUE(runs.endsWith(QStringLiteral("2024010305"))); // the oldest, 2024-01-02, dropped off
    const QByteArray bytes = fileBytes(Mk_UM_Path(kHorse, "udx"));
    EXPECT_EQ(bytes.size(), 1549);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

// A run of no calendar date or at no racecourse of the table would point at a race that does not
// exist and keep the good run of its date out.
TEST_F(HorseIndex, RunsOfNoRaceNeverEnterTheIndex)
{
    mk_URDidx(kHorse, "A", "1", "20240901", "05");
    const struct {
        QByteArray knum, rdt, jcd;
    } junk[] = {
        {kHorse, "20241020", "5"}, // a code of one character
        {kHorse, "20241020", ".."},
        {kHorse, "20241020", "a/"},
        {kHorse, "20241020", "  "},
        {kHorse, "20241020", QByteArray("1\0", 2)},
        {kHorse, "20241020", "ZZ"}, // outside the racecourse table
        {kHorse, "99999999", "05"},
        {kHorse, "20241399", "05"},
        {kHorse, "2024102", "05"},
        {QByteArray("20211056\0\0", 10), "20241020", "05"},
    };
    for (const auto& c : junk)
        EXPECT_EQ(mk_URDidx(c.knum, "A", "1", c.rdt, c.jcd), WriteResult::Refused) << c.rdt.constData() << " " << c.jcd.toHex().constData();
    EXPECT_EQ(mk_URDidx(kHorse, "A", "1", "20241020", "06"), WriteResult::Replaced);
    EXPECT_EQ(Get_URDidx(kHorse), QStringLiteral("20241020062024090105"));
}

} // namespace
