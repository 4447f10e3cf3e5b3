// The horse search: its filters, the rows of the horse list grid, a stop, the trainer kana table
// and the grid's header sort.
#include "breeding_store.h"
#include "lists/uma_search.h"

#include <QDir>

namespace uma_search_test {

// Fixed year for the ages and for the UM file list, so results do not depend on the run date.
constexpr int kThisYear = 2024;

class UmaSearchTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        storeHorseSearchFixture();
        // Loaded after the fixture has stored the trainers, so the table sees them.
        kana.Ld_ChoKanaTbl();
    }
    std::vector<QStringList> scan(const UmaSchConds& c, int stopAfter = -1)
    {
        // The continue callback returns false only when the count of files read equals stopAfter.
        // The default of -1 matches no count.
        return Exe_UmaSch_Scan(c, kThisYear, kana, Mk_UM_FileList(c.fromAge, c.toAge, kThisYear),
                               [stopAfter](int read) { return read != stopAfter; });
    }
    static QStringList names(const std::vector<QStringList>& rows)
    {
        QStringList n;
        for (const QStringList& r : rows)
            n << r[0];
        // Sorted so that comparisons ignore the order in which files were read.
        n.sort();
        return n;
    }
    ChoKanaTable kana;
};

TEST_F(UmaSearchTest, TrainerKanaTable)
{
    EXPECT_EQ(kana.Get_ChoKana("01001"), T("タナカハジメ"));
    // The code is trimmed, and the period stays in the key, shown full-width.
    EXPECT_EQ(kana.Get_ChoKana(" 01002 "), T("サトウ．マコト"));
    EXPECT_EQ(kana.Get_ChoKana("09999"), "");
}

TEST_F(UmaSearchTest, Filters)
{
    const auto with = [](auto&& change) {
        UmaSchConds c;
        change(c);
        return c;
    };
    const struct {
        const char* what;
        UmaSchConds conds;
        QStringList names;
    } cases[] = {
        {"start values", UmaSchConds(), {T("アルファ"), T("ガンマ"), T("ベータ")}},
        {"ages 1 to 4", with([](auto& c) { c.fromAge = 1; c.toAge = 4; }), {T("アルファ"), T("デルタ"), T("ベータ")}},
        {"lower age above upper", with([](auto& c) { c.fromAge = 5; c.toAge = 4; }), {}},
        {"現役のみ", with([](auto& c) { c.genOnly = true; }), {T("アルファ"), T("ガンマ")}},
        {"fillies and geldings", with([](auto& c) { c.sexes = "23"; }), {T("ガンマ"), T("ベータ")}},
        {"horse part", with([](auto& c) { c.umName = T("ルフ"); }), {T("アルファ")}},
        {"horse part with 完", with([](auto& c) { c.umName = T("ルフ"); c.umKan = true; }), {}},
        {"horse whole with 完, half-width", with([](auto& c) { c.umName = T("ｱﾙﾌｧ"); c.umKan = true; }), {T("アルファ")}},
        {"sire", with([](auto& c) { c.tiName = T("シップ"); }), {T("ベータ")}},
        {"dam with 完", with([](auto& c) { c.haName = T("マザーツキー"); c.haKan = true; }),
         {T("アルファ"), T("ガンマ"), T("ベータ")}},
        {"dam-sire", with([](auto& c) { c.htName = T("カメ"); c.sexes = "1"; }), {T("アルファ")}},
        {"trainer part", with([](auto& c) { c.chokyo = T("田中"); }), {T("アルファ")}},
        {"trainer typed with a space", with([](auto& c) { c.chokyo = T("田 中"); }), {T("アルファ")}},
        {"trainer across the stored space", with([](auto& c) { c.chokyo = T("中一"); }), {}},
        {"owner without the stored space", with([](auto& c) { c.banushi = T("田太郎"); }), {T("アルファ")}},
        {"owner typed with spaces", with([](auto& c) { c.banushi = T("会社　ガン マ"); }), {T("ガンマ")}},
        {"breeder", with([](auto& c) { c.breeder = T("ンフ"); }), {T("アルファ")}},
    };
    // Spaces typed in a condition are ignored. A trainer's stored space still splits the name, so
    // 中一 fails, while an owner's stored space is dropped, so 田太郎 finds 山田 太郎. With 完 the whole
    // name must match, half-width input included. The start values leave out デルタ, which ages 1 to
    // 4 take in.
    for (const auto& c : cases)
        EXPECT_EQ(names(scan(c.conds)), c.names) << c.what;
}

TEST_F(UmaSearchTest, RowsOfTheHorseList)
{
    UmaSchConds c;
    c.sexes = "1";
    const std::vector<QStringList> rows = scan(c);
    ASSERT_EQ(rows.size(), 1u);
    // The prize 123.45 is the key 12345 divided by 100.
    const QStringList want = {T("アルファ"), "2020100001", T("牡"), "1", "4", "4", T("現"), "0", T("田中 一"), "01001",
                              T("タナカハジメ"), T("美浦"), "1", T(" 2- 1- 0-  4"), "20100004", "123.45", "12345",
                              T("ディープシャドウ"), "1000001001", T("マザーッキー"), "1000002001", T("キングカメハ"),
                              "1000001002", T("山田 太郎"), "000001", T("ノーザン ファーム"), "01000001"};
    EXPECT_EQ(rows[0], want);
    // Unraced: "未出走" and -1; struck off: "消"; no trainer: empty cells, not "--".
    c.sexes = "23";
    // ベータ is unraced, shown as 未出走 with key -1, and struck off, shown as 消 with key 1. The other
    // horse has no trainer, so its code, name and kana cells stay empty, and its 120 wins widen
    // the record text to three places.
    for (const QStringList& r : scan(c)) {
        if (r[0] == T("ベータ")) {
            EXPECT_EQ(r.mid(6, 2), QStringList({T("消"), "1"}));
            EXPECT_EQ(r.mid(13, 4), QStringList({T(" 0- 0- 0-  0"), "0", T("未出走"), "-1"}));
        } else {
            EXPECT_EQ(r.mid(8, 5), QStringList({"", "", "", T("美浦"), "1"}));
            // 120 wins widen the text and the key.
            EXPECT_EQ(r.mid(13, 4), QStringList({T("120- 0- 0-  0"), "1200000000", "10000", "1000000"}));
        }
    }
}

// With stopAfter 1 the scan ends after the first file, and the hits found so far are returned
// rather than dropped.
TEST_F(UmaSearchTest, StopKeepsTheHitsFound)
{
    // The files of 2019 come first; the stop after them keeps ガンマ.
    EXPECT_EQ(names(scan(UmaSchConds(), 1)), QStringList({T("ガンマ")}));
}

} // namespace uma_search_test
