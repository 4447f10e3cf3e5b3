// The past-runs grid's rules without a window: place colours by layout, the newcomer summary, the
// hint of a past race and the pop-up captions.
#include "card_fixture.h"

#include "platform/vclcolor.h"

using namespace Qt::StringLiterals;

namespace {

// kBase is passed in as the base brush and is expected back wherever the setting leaves a run
// uncoloured.
const QColor kYellow = vclColor(0x00FFFF), kSkyBlue = vclColor(0xEBCE87), kTomato = vclColor(0x4763FF),
             kWhite = vclColor(0xFFFFFF), kBase = QColor(200, 10, 10);

// A cell text of each layout with the run on `surface` placed `place` (two characters).
QString cellOf(int layout, const char* surface, const char* place)
{
    // Each layout puts the surface and the two place characters where Kako_Cell_Brush must look
    // for them in that mode.
    const QString s = QString::fromUtf8(surface), p = QString::fromLatin1(place);
    switch (layout) {
    case 1: return u"東"_s + s + u"16\r\n"_s + p + u"  85"_s;
    case 2: return u"東京"_s + s + u"16 "_s + p + u"\r\n 85( 80/ 90)"_s;
    default: // 29 bytes, CR LF, then the place at bytes 58-59
        return u"06.02東京"_s + s + u"16 安田記念(G1)   \r\n57.0 騎手名   1.32.5 +003 "_s + p + u"着\r\n85"_s;
    }
}

// Places 01, 02 and 03 give yellow, sky blue and tomato; any other place text gives white.
// kako_clr 1 colours every surface, kako_clr 2 only runs on the surface passed as the fourth
// argument (芝 here), and kako_clr 0 returns the base brush.
TEST(KakoGrid, PlaceColoursByLayoutAndSetting)
{
    struct Case {
        int mode; // the card's layout setting: 1 → layout 1, 2 and 3 → layout 2, 4 → layout 3
        const char* kakoClr;
        const char* surface;
        const char* place;
        QColor expected;
    };
    const Case cases[] = {
        {1, "1", "芝", "01", kYellow},  {1, "1", "ダ", "02", kSkyBlue}, {1, "1", "芝", "03", kTomato},
        {1, "1", "芝", " 4", kWhite},   {1, "1", "芝", "--", kWhite},   {1, "2", "芝", "01", kYellow},
        {1, "2", "ダ", "01", kBase},    {1, "0", "芝", "01", kBase},    {2, "1", "ダ", "02", kSkyBlue},
        {3, "1", "障", "03", kTomato},  {3, "2", "ダ", "01", kBase},    {3, "2", "芝", "02", kSkyBlue},
        {3, "0", "芝", "03", kBase},    {4, "1", "ダ", "01", kYellow},  {4, "2", "芝", "02", kSkyBlue},
        {4, "2", "ダ", "02", kBase},    {4, "0", "芝", "01", kBase},    {4, "1", "芝", "12", kWhite},
    };
    for (const Case& c : cases) {
        const int layout = c.mode == 1 ? 1 : c.mode <= 3 ? 2 : 3;
        const QString cell = cellOf(layout, c.surface, c.place);
        // The layout of each cell follows from the mode, so a wrong mode would read the surface or
        // place from the wrong position.
        EXPECT_EQ(Kako_Cell_Brush(cell, c.mode, QString::fromLatin1(c.kakoClr), u"芝"_s, kBase), c.expected)
            << "mode " << c.mode << " kako_clr " << c.kakoClr << " " << c.surface << " " << c.place;
    }
    // An empty cell with every run coloured is white.
    EXPECT_EQ(Kako_Cell_Brush(QString(), 4, u"1"_s, u"芝"_s, kBase), kWhite);
}

// Traced from the cases: the base value is shown in two columns, so 100 shows as 99, and -1 or
// empty shows **. Each grade field has its own steps: jockey 25 gives Ａ and 24 gives Ｂ; sire 15
// gives Ｂ and 14 gives Ｃ; broodmare sire 5 gives Ｃ and 4 gives Ｄ. Blank, non-numeric and negative
// fields show --.
TEST(KakoGrid, NewcomerSummary)
{
    struct Case {
        const char* text; // jockey, sire, broodmare sire, base: four characters each
        const char* expected;
    };
    const Case cases[] = {
        {"25  15  5   58  ", "基:58 騎:Ａ\r\n父:Ｂ BM:Ｃ"},
        {"24  14  4   0   ", "基: 0 騎:Ｂ\r\n父:Ｃ BM:Ｄ"},
        {"1   0   -3  99  ", "基:99 騎:Ｄ\r\n父:-- BM:--"},
        {"    ab  99  100 ", "基:99 騎:--\r\n父:-- BM:Ａ"},
        {"5   5   5   -1  ", "基:** 騎:Ｃ\r\n父:Ｃ BM:Ｃ"},
        {"5   5   5   7   ", "基: 7 騎:Ｃ\r\n父:Ｃ BM:Ｃ"},
        {"", "基:** 騎:--\r\n父:-- BM:--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mk_Shinba_Summary(QString::fromLatin1(c.text)), QString::fromUtf8(c.expected)) << c.text;

    struct Race {
        const char* jyo;
        const char* joken;
        bool shinba;
    };
    // Course codes 05 and 10 with condition 701 or 702 count as newcomer races. Condition 703,
    // courses 44 and A4, and condition 005 do not.
    for (const Race& r : {Race{"05", "701", true}, Race{"10", "702", true}, Race{"01", "703", false},
                          Race{"44", "701", false}, Race{"A4", "701", false}, Race{"05", "005", false}})
        EXPECT_EQ(Is_Shinba_Race(QString::fromLatin1(r.jyo), QString::fromLatin1(r.joken)), r.shinba)
            << r.jyo << " " << r.joken;

    StringGridModel kako;
    kako.setColCount(81);
    kako.setRowCount(3);
    kako.setCells(31, 1, u"202405050501"_s);
    // The list's entries go into column 30 from row 1 down, in order. The race key in column 31 is
    // left as it was.
    Set_Shinba_Summary(kako, {u"30  30  30  60  "_s, u"1   1   1   1   "_s});
    EXPECT_EQ(kako.Cells(30, 1), u"基:60 騎:Ａ\r\n父:Ａ BM:Ａ"_s);
    EXPECT_EQ(kako.Cells(30, 2), u"基: 1 騎:Ｄ\r\n父:Ｄ BM:Ｄ"_s);
    EXPECT_EQ(kako.Cells(31, 1), u"202405050501"_s);
}

using Values = std::vector<std::pair<const char*, const char*>>;

// A stored line of the layout for the race of key (yyyymmddjjrr) with the values.
QByteArray lineOf(const Layout& l, const QString& key, const Values& values)
{
    // The key yyyymmddjjrr is split into fields; for example 202406020511 gives Year 2024,
    // MonthDay 0602, JyoCD 05 and RaceNum 11. The caller's values are set after these, so they can
    // override them.
    RecordBuilder b(l);
    b.set("DataKubun", "7").set("Year", key.left(4)).set("MonthDay", key.mid(4, 4)).set("JyoCD", key.mid(8, 2))
        .set("RaceNum", key.mid(10, 2));
    for (const auto& [name, value] : values)
        b.set(QString::fromLatin1(name), QString::fromUtf8(value));
    // The first two and the last two bytes of the built record are dropped before the line is
    // appended.
    return b.bytes().mid(2, b.bytes().size() - 4);
}

const char* const kHorse = "2020100001";

// A past race and, unless run is empty, the horse's run in it.
void store(const QString& key, const Values& race, const Values& run)
{
    // The race line and the run line go to the RA and SE paths of the same date and course.
    appendLine(Mk_RA_Path(key.left(4), key.mid(4, 4), key.mid(8, 2)), lineOf(RA_Layout(), key, race));
    if (run.empty())
        return;
    // KettoNum comes first, so every stored run belongs to kHorse.
    Values r{{"KettoNum", kHorse}};
    r.insert(r.end(), run.begin(), run.end());
    appendLine(Mk_SE_Path(key.left(4), key.mid(4, 4), key.mid(8, 2)), lineOf(SE_Layout(), key, r));
}

class KakoHint : public StoreTest {};

// Traced from the first case: Time 1325 shows as 1.32.5, HaronTimeL3 345 as (34.5), and 000 as
// (**.*). Place 98 with IJyoCD 4 shows 中止. Place 00 with IJyoCD 5 shows 失格 for a JRA course but
// **着 for a local one. The same JyokenCD5 005 reads 500万 on 2019-05-31 and １勝級 from 2019-06-01.
TEST_F(KakoHint, HintTexts)
{
    const Values finished{{"KakuteiJyuni", "03"}, {"IJyoCD", "0"}, {"Time", "1325"}, {"TimeDiff", "+003"},
                          {"HaronTimeL3", "345"}, {"BaTaijyu", "480"}, {"KisyuRyakusyo", "武豊"}};
    struct Case {
        const char* name;
        const char* key;
        Values race, run;
        const char* hint;
    };
    const Case cases[] = {
        {"a JRA run with everything", "202406020511",
         {{"Ryakusyo6", "皐月（Ｇ１）"}, {"SyubetuCD", "13"}, {"JyokenCD5", "999"}, {"GradeCD", "A"}}, finished,
         "2024.06.02 皐月 [Ｇ１]  3着  1.32.5(34.5) 差+003  体480  <武豊>"},
        {"a listed race keeps the age", "202406020510",
         {{"Ryakusyo6", "メイＳ"}, {"SyubetuCD", "13"}, {"JyokenCD5", "999"}, {"GradeCD", "L"}},
         {{"KakuteiJyuni", "01"}, {"Time", "1450"}, {"TimeDiff", "-012"}, {"HaronTimeL3", "000"}},
         "2024.06.02 メイＳ [３上リステッド]  1着  1.45.0(**.*) 差-012"},
        {"a local run placed 98th, stopped", "202406054411",
         {{"Ryakusyo6", "東京ダービー"}, {"SyubetuCD", "12"}, {"JyokenCD5", "000"}, {"GradeCD", "A"}},
         {{"KakuteiJyuni", "98"}, {"IJyoCD", "4"}, {"Time", "0000"}}, "2024.06.05 東京ダービー [Jpn1]  中止"},
        {"a JRA run placed 0, disqualified", "202406020501", {{"Ryakusyo6", "青梅特別"}, {"SyubetuCD", "13"},
                                                            {"JyokenCD5", "010"}},
         {{"KakuteiJyuni", "00"}, {"IJyoCD", "5"}}, "2024.06.02 青梅特別 [３上２勝級]  失格"},
        {"a local run placed 0 is no place", "202406054401", {{"Ryakusyo6", "Ｃ２"}, {"JyokenCD5", "000"}},
         {{"KakuteiJyuni", "00"}, {"IJyoCD", "5"}}, "2024.06.05 Ｃ２ [----]  **着"},
        {"JBC at a JRA course", "201811040811",
         {{"Ryakusyo6", "ＪＢＣクラシ"}, {"SyubetuCD", "13"}, {"JyokenCD5", "999"}, {"GradeCD", "A"}},
         {{"KakuteiJyuni", "02"}}, "2018.11.04 ＪＢＣクラシ [Jpn1]  2着"},
        {"a 2018 class by prize", "201806020510", {{"Ryakusyo6", "多摩川Ｓ"}, {"SyubetuCD", "14"}, {"JyokenCD5", "010"}},
         {{"KakuteiJyuni", "05"}}, "2018.06.02 多摩川Ｓ [４上1000万]  5着"},
        {"a class by wins from 2019-06-01", "201906010503",
         {{"Ryakusyo6", "町田特別"}, {"SyubetuCD", "13"}, {"JyokenCD5", "005"}}, {{"KakuteiJyuni", "01"}},
         "2019.06.01 町田特別 [３上１勝級]  1着"},
        {"the day before classes by wins", "201905310503",
         {{"Ryakusyo6", "町田特別"}, {"SyubetuCD", "13"}, {"JyokenCD5", "005"}}, {{"KakuteiJyuni", "01"}},
         "2019.05.31 町田特別 [３上500万]  1着"},
        {"東京大賞典", "201912294211", {{"Ryakusyo6", "東京大賞典"}, {"JyokenCD5", "000"}, {"GradeCD", "A"}},
         {{"KakuteiJyuni", "01"}}, "2019.12.29 東京大賞典 [Ｇ１]  1着"},
        {"an unnamed race: its class", "202406020503", {{"SyubetuCD", "12"}, {"JyokenCD5", "703"}},
         {{"KakuteiJyuni", "04"}, {"Time", "1112"}, {"TimeDiff", "----"}, {"HaronTimeL3", "361"}},
         "2024.06.02 ３歳未勝利  4着  1.11.2(36.1) 差----"},
        {"race and run missing", "202406020509", {}, {}, "2024.06.02   **着"},
    };
    for (const Case& c : cases) {
        // A separate data folder per key keeps one case's stored lines out of the next case's
        // hint.
        gDataDir = tmp.path() + QString::fromLatin1(c.key) + u'/';
        // Only the last case stores nothing, so the hint falls back to the date and **着.
        if (!c.race.empty())
            store(QString::fromLatin1(c.key), c.race, c.run);
        EXPECT_EQ(Mk_Kako_Hint(QString::fromLatin1(c.key), QString::fromLatin1(kHorse)), QString::fromUtf8(c.hint))
            << c.name;
    }
}

// The label joins the date, the course's short name, the two-digit race number with R, and the
// race name, or the class when the race has none. The overseas key gets no name and OpnShu false.
TEST_F(KakoHint, PopupLabelsAndCaptions)
{
    store(u"202406020511"_s, {{"Ryakusyo6", "安田記念"}}, {});
    store(u"202406020503"_s, {{"SyubetuCD", "12"}, {"JyokenCD5", "703"}}, {});
    struct Case {
        const char* key;
        const char* label;
        bool opnShu;
    };
    const Case cases[] = {
        {"202406020511", "20240602.東京11R.安田記念", true},
        {"202406020503", "20240602.東京03R.３歳未勝利", true},
        {"20241006A806", "20241006.フラ06R.", false}, // overseas: no race card
    };
    for (const Case& c : cases) {
        const KakoPopup p = Mk_Kako_Popup(QString::fromLatin1(c.key));
        EXPECT_EQ(p.Label, QString::fromUtf8(c.label)) << c.key;
        EXPECT_EQ(p.OpnShu, c.opnShu) << c.key;
    }
    const KakoPopup p = Mk_Kako_Popup(u"202406020511"_s);
    // The popup keeps the key's four parts, cut from yyyymmddjjrr, for opening the race.
    EXPECT_EQ((QStringList{p.Year, p.MonthDay, p.JyoCD, p.RaceNum}), (QStringList{"2024", "0602", "05", "11"}));
    // The captions pad the label to a fixed start and end with their accelerator key.
    EXPECT_EQ(Popup_OpnShu_Caption(p.Label), u"出馬表を開く       [20240602.東京11R.安田記念] (&S)"_s);
    EXPECT_EQ(Popup_VTR_Caption(p.Label), u"レース動画を再生 [20240602.東京11R.安田記念] (&R)"_s);
    EXPECT_EQ(Popup_PDK_Caption(u"x"_s), u"ﾊﾟﾄﾞｯｸ動画を再生 [x] (&P)"_s);
}

} // namespace
