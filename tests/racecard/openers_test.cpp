// The race card's openers: which window each grid and column opens, with which hand-over values,
// guards and look-ups, recorded through the window registry.
#include "card_fixture.h"
#include "grid_support.h"

#include "platform/ui/stringgrid.h"
#include "rating/ui/shk_hooks.h"

#include <QLabel>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using Vars = QMap<QString, QString>;

// Every value an opener may hand over, by name.
Vars handOver()
{
    // Snapshots the hand-over globals at the moment an opener runs, so a record shows what the
    // card set before it asked for the window. The integers become decimal text so they compare
    // with the expected strings.
    return {{"mode", gOpnUmaMode},        {"bamei", gOpnBamei},          {"ketto", gOpnKettoNum},
            {"date", gOpnRaceDate},       {"jyo", gOpnJyoCD},            {"race", gOpnRaceNum},
            {"lbl", gOpnRaceLbl},         {"crs", gOpnCrsLbl},           {"owner", gOpnUmaBanusiCode},
            {"sexage", gOpnSexBarei},     {"sex", gOpnSexCD},            {"trainer", gOpnChokyosiCode},
            {"trName", gOpnChokyosiName}, {"jkName", gOpnKisyuName},     {"jkCode", gOpnKisyuCode},
            {"sbKind", gOpnSbKind},       {"hnNum", gOpnHansyokuNum},    {"hnName", gOpnHansyokuName},
            {"bnName", gOpnBanusiName},   {"bnCode", gOpnBanusiCode},    {"brName", gOpnBreederName},
            {"brCode", gOpnBreederCode},  {"nosave", gUsyNoSave},        {"fromIdx", QString::number(gUsyFromIdx)},
            {"row", QString::number(gUsyRow)}, {"mark", gUsyMark},       {"umaban", gUsyUmaban},
            {"top", QString::number(gOpnFrmTop)}, {"left", QString::number(gOpnFrmLeft)}};
}

void clearHandOver()
{
    for (QString* s : {&gOpnUmaMode, &gOpnBamei, &gOpnKettoNum, &gOpnRaceDate, &gOpnJyoCD, &gOpnRaceNum, &gOpnRaceLbl,
                       &gOpnCrsLbl, &gOpnUmaBanusiCode, &gOpnSexBarei, &gOpnSexCD, &gOpnChokyosiCode,
                       &gOpnChokyosiName, &gOpnKisyuName, &gOpnKisyuCode, &gOpnSbKind, &gOpnHansyokuNum,
                       &gOpnHansyokuName, &gOpnBanusiName, &gOpnBanusiCode, &gOpnBreederName, &gOpnBreederCode,
                       &gUsyNoSave, &gUsyMark, &gUsyUmaban})
        s->clear();
    // These integers get values no case expects, unlike the strings, which are cleared. A case
    // expecting fromIdx "0" or "-1", row "1", or top "40" passes only if the card wrote that value
    // itself.
    gUsyFromIdx = 7;
    gUsyRow = -7;
    gOpnFrmTop = gOpnFrmLeft = -1;
}

// One recorded request: the class asked for, the owner widget the card passed to the opener, and
// the hand-over snapshot taken at that call.
struct Opened {
    QString cls;
    QWidget* owner;
    Vars vars;
};

// Records every window the card asks the top window's openers for instead of creating it; the
// classes have no opener again when it goes (the user-mark dialog gets its own back).
class RecordingRegistry {
public:
    // Each installed opener captures this registry and appends to opened instead of creating a
    // window. The registry therefore has to outlive every opening made while it exists.
    explicit RecordingRegistry(const QStringList& classes) : m_classes(classes)
    {
        for (const QString& c : classes)
            TfrTop::setWindowOpener(c, [this, c](TfrTop&, QWidget* owner) { opened << Opened{c, owner, handOver()}; });
    }
    // Removing the openers keeps later openings from reaching a destroyed registry through the
    // captured pointer. TfrUserYoso is among the recorded classes, so its normal opener is put
    // back afterwards.
    ~RecordingRegistry()
    {
        for (const QString& c : m_classes)
            TfrTop::setWindowOpener(c, nullptr);
        registerUserYosoWindow();
    }
    QList<Opened> opened;

private:
    QStringList m_classes;
};

// All seven window classes are recorded in every case. An opening of the wrong class is then still
// caught by the class comparison instead of creating a real window.
const QStringList kClasses = {"TfrUmaRes", "TfrKishu", "TfrChokyo", "TfrSbData", "TfrBnData", "TfrBrData",
                              "TfrUserYoso"};

// Builds a jockey (KS) or trainer (CH) record, loads it into gKSRec or gCHRec, and adds it to the
// matching master by code. A failed assertion here returns only from this helper.
void storePerson(bool jockey, const char* code, const char* shortName)
{
    RecordBuilder b(jockey ? KS_Layout() : CH_Layout());
    b.set("MakeDate", "20240101").set(jockey ? "KisyuCode" : "ChokyosiCode", code)
        .set(jockey ? "KisyuRyakusyo" : "ChokyosiRyakusyo", u8(shortName));
    if (jockey) {
        ASSERT_TRUE(Set_KS_Rec(b.bytes(), int(b.bytes().size()), gKSRec));
        KshMasADD(QString::fromLatin1(code));
    } else {
        ASSERT_TRUE(Set_CH_Rec(b.bytes(), int(b.bytes().size()), gCHRec));
        ChoMasADD(QString::fromLatin1(code));
    }
}

// Only this breeding number is stored. Sub list 1's column 14 (0001234567) can open a window, but
// column 18 (0007654321) finds no record.
void storeBreedingHorse(const char* num)
{
    RecordBuilder b(HN_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20240101").set("HansyokuNum", num);
    ASSERT_TRUE(Set_HN_Rec(b.bytes(), int(b.bytes().size()), gHNRec));
    HanMasADD();
}

// Grows the row and column counts before writing, so a cell beyond the grid's current size is not
// dropped. It never shrinks the grid. Cells are addressed column first.
void setRow(StringGrid* g, int row, const QMap<int, const char*>& cells)
{
    if (g->RowCount() <= row)
        g->setRowCount(row + 1);
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (g->ColCount() <= it.key())
            g->setColCount(it.key() + 1);
        g->setCells(it.key(), row, u8(it.value()));
    }
}

// Gives each test a card opened from the list for one race with two runners, two jockeys, one
// trainer and one breeding horse.
class Openers : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        const RaceKey k = storeRace({});
        storeRunner(k, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"}});
        storeRunner(k, {{"Umaban", "02"}, {"Wakuban", "2"}, {"Bamei", "ニ"}, {"KettoNum", "2020100002"}});
        // Trainer 09999, used by runner 2, is deliberately not stored. That is why runner 2's
        // trainer column opens nothing.
        storePerson(true, "01001", "騎手甲");
        storePerson(true, "01002", "騎手乙");
        storePerson(false, "01011", "調教甲");
        storeBreedingHorse("0001234567");
        card = openFromList(k);
        ASSERT_NE(card, nullptr);
        // The expected "top" 40 and "left" 30 come from this position.
        card->setGeometry(30, 40, 900, 700);
        fillRunners(card);
    }
    // Two runners with every value an opener reads, told apart per grid.
    static void fillRunners(TfrMain* c)
    {
        // Runner 1 is a 牡3 and runner 2 a 牝4, handed over as sex "1" and "2". Column 44 holds the
        // owner code, and runner 2's jockey cell is "**".
        setRow(c->stgUmaList, 1, {{1, "01"}, {3, "◎"}, {4, "イチ"}, {5, "2020100001"}, {6, "牡3"}, {9, "騎手甲"},
                                  {10, "01001"}, {13, "調教甲"}, {14, "01011"}, {44, "111111"}});
        setRow(c->stgUmaList, 2, {{1, "02"}, {3, ""}, {4, "ニ"}, {5, "2020100002"}, {6, "牝4"}, {9, "**"},
                                  {10, ""}, {13, "調教乙"}, {14, "09999"}, {44, "222222"}});
    }
    TfrMain* card = nullptr;
};

TEST_F(Openers, EachGridAndColumnOpensItsWindowWithItsValues)
{
    // Read from the card, so the expected label is whatever the card shows.
    const QString lbl = card->lbl_RaceNum->text().trimmed();
    // Sub grids with values that differ from the runner grid's where the table says so.
    setRow(card->stgSubList1, 1, {{4, "イチ"}, {5, "2020100001"}, {14, "父馬"}, {15, "0001234567"}, {16, "母馬"},
                                  {17, "0000000000"}, {18, "母父馬"}, {19, "0007654321"}, {21, "馬主甲"},
                                  {22, "333333"}, {24, "生産甲"}, {25, "444444"}});
    // Row 2's owner code "abc" is not numeric, and that case expects no window.
    setRow(card->stgSubList1, 2, {{21, "馬主乙"}, {22, "abc"}});
    setRow(card->stgSubList2, 1, {{4, "イチ"}, {5, "2020100001"}});
    setRow(card->stgSubList3, 1, {{12, "調教甲"}, {13, "01011"}});
    setRow(card->stgSubList5, 1, {{9, "騎手甲"}, {10, "01001"}});
    // An empty jockey code here still opens the jockey window, found by short name.
    setRow(card->stgSubList5, 2, {{9, "騎手乙"}, {10, ""}});
    setRow(card->stgSubList4, 2, {{18, "馬主丙"}, {19, "555555"}});
    setRow(card->stgTanfuku, 1, {{8, "騎手甲"}, {9, "01001"}});
    setRow(card->stgRList, 1, {{6, "サン"}, {20, "2019100003"}, {9, ""}, {10, "調教甲"}, {22, "01011"}});
    // Column 0 carries the horse number as "02番". Row 2 leaves it empty, so that row opens
    // nothing.
    setRow(card->stgCancel, 1, {{0, "02番"}, {2, "ニ"}, {3, "2020100002"}});
    setRow(card->stgCancel, 2, {{0, ""}, {2, "ゴ"}, {3, "2020100005"}});
    setRow(card->stgChange, 1, {{0, "01番"}, {1, "騎手 甲太郎"}, {2, "01001"}});
    setRow(card->stgIdxList, 1, {{1, "02"}, {3, "▲"}, {4, "ニ"}, {5, "2020100002"}, {6, "牝4"}, {9, "騎手乙"},
                                 {10, "0"}, {39, "666666"}, {40, "01012"}});
    // The dgrFuku cases depend on this call. They expect horse 1 at column 2, row 0, and horse 2
    // at column 3, row 1.
    card->Set_Fuku_Grid(2);

    // The race values every race-level opening hands over.
    const Vars race = {{"date", "20240602"}, {"jyo", "05"}, {"race", "11"}, {"lbl", lbl}, {"top", "40"}, {"left", "30"}};
    // Merges more into v. QMap::insert replaces an existing key, so more wins, e.g. with(horse2,
    // {{"mode","服色"}}) changes only mode.
    auto with = [](Vars v, const Vars& more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return v;
    };
    struct Case {
        const char* grid;
        int col;
        int row;
        const char* cls; // nullptr: nothing opens
        // Only these keys are checked; any other hand-over value may be anything.
        Vars vars;
    };
    // Runner 2 as its horse window sees it: owner 222222 from column 44, sex "2" from 牝4, and
    // unknown trainer 09999 passed through unchanged.
    const Vars horse2 = with(race, {{"mode", "通常"}, {"bamei", "ニ"}, {"ketto", "2020100002"}, {"owner", "222222"},
                                    {"sexage", "牝4"}, {"sex", "2"}, {"trainer", "09999"}});
    // Guard cases (nullptr class) sit next to the openings they guard, e.g. runner 1's jockey
    // opens but runner 2's "**" does not.
    const Case cases[] = {
        {"stgUmaList", 4, 2, "TfrUmaRes", horse2},
        {"stgUmaList", 9, 1, "TfrKishu", {{"jkName", "騎手甲"}, {"jkCode", "01001"}, {"top", "40"}}},
        {"stgUmaList", 9, 2, nullptr, {}},  // "**": no jockey yet
        {"stgUmaList", 13, 1, "TfrChokyo", {{"trName", "調教甲"}, {"trainer", "01011"}}},
        {"stgUmaList", 13, 2, nullptr, {}}, // no such trainer
        {"stgUmaList", 7, 1, nullptr, {}},  // a column without opener
        {"stgUmaList", 3, 1, "TfrUserYoso",
         {{"nosave", ""}, {"fromIdx", "0"}, {"row", "1"}, {"mark", "◎"}, {"umaban", "01"}, {"bamei", "イチ"},
          {"date", "20240602"}, {"lbl", lbl}}},
        {"stgSubList1", 4, 1, "TfrUmaRes", {{"mode", "通常"}, {"owner", "333333"}, {"trainer", "01011"}, {"sex", "1"}}},
        {"stgSubList1", 14, 1, "TfrSbData", {{"sbKind", "種牡馬"}, {"hnNum", "0001234567"}, {"hnName", "父馬"}}},
        {"stgSubList1", 16, 1, nullptr, {}}, // a breeding number of zeros
        {"stgSubList1", 18, 1, nullptr, {}}, // no breeding-horse record
        {"stgSubList1", 21, 1, "TfrBnData", {{"bnName", "馬主甲"}, {"bnCode", "333333"}}},
        {"stgSubList1", 21, 2, nullptr, {}}, // a code that is no number
        {"stgSubList1", 24, 1, "TfrBrData", {{"brName", "生産甲"}, {"brCode", "444444"}}},
        {"stgSubList2", 4, 1, "TfrUmaRes", {{"bamei", "イチ"}, {"owner", "111111"}}},
        {"stgSubList3", 12, 1, "TfrChokyo", {{"trName", "調教甲"}, {"trainer", "01011"}}},
        {"stgSubList4", 18, 2, "TfrBnData", {{"bnName", "馬主丙"}, {"bnCode", "555555"}}},
        {"stgSubList5", 9, 1, "TfrKishu", {{"jkCode", "01001"}}},
        {"stgSubList5", 9, 2, "TfrKishu", {{"jkName", "騎手乙"}, {"jkCode", ""}}}, // an empty code: by short name
        {"stgTanfuku", 8, 1, "TfrKishu", {{"jkName", "騎手甲"}, {"jkCode", "01001"}}},
        {"stgRList", 6, 1, "TfrUmaRes", {{"mode", "結果"}, {"bamei", "サン"}, {"ketto", "2019100003"}, {"date", ""}}},
        {"stgRList", 9, 1, nullptr, {}}, // an empty jockey cell
        {"stgRList", 10, 1, "TfrChokyo", {{"trName", "調教甲"}, {"trainer", "01011"}}},
        {"dgrFuku", 2, 0, "TfrUmaRes",
         with(race, {{"mode", "服色"}, {"bamei", "イチ"}, {"ketto", "2020100001"}, {"owner", "111111"},
                     {"sexage", "牡3"}, {"sex", "1"}, {"trainer", "01011"}})},
        {"dgrFuku", 3, 1, "TfrUmaRes", with(horse2, {{"mode", "服色"}})},
        {"stgCancel", 2, 1, "TfrUmaRes", horse2},
        {"stgCancel", 2, 2, nullptr, {}}, // no horse number in column 0
        {"stgChange", 1, 1, "TfrKishu", {{"jkName", "騎手甲"}, {"jkCode", "01001"}}},
        {"stgIdxList", 4, 1, "TfrUmaRes",
         with(race, {{"mode", "通常"}, {"bamei", "ニ"}, {"owner", "666666"}, {"sex", "2"}, {"trainer", "01012"}})},
        {"stgIdxList", 9, 1, "TfrKishu", {{"jkName", "騎手乙"}, {"jkCode", "0"}}}, // by short name
        {"stgIdxList", 3, 1, "TfrUserYoso", {{"fromIdx", "-1"}, {"row", "1"}, {"mark", "▲"}, {"umaban", "02"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " column " + std::to_string(c.col) + " row " + std::to_string(c.row));
        auto* grid = card->findChild<StringGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(grid, nullptr);
        // The grid's current cell is set to the coordinates that are also passed to Opn_Card_Cell.
        grid->setCurrentCell(c.col, c.row);
        // Clearing before each case means every checked value comes from this opening alone.
        clearHandOver();
        // A fresh registry per case is destroyed at the end of the iteration, including on
        // continue. Recording therefore never spans two cases.
        RecordingRegistry reg(kClasses);
        card->Opn_Card_Cell(grid, c.col, c.row);
        if (!c.cls) {
            EXPECT_TRUE(reg.opened.isEmpty());
            continue;
        }
        ASSERT_EQ(reg.opened.size(), 1);
        EXPECT_EQ(reg.opened[0].cls, QString::fromLatin1(c.cls));
        EXPECT_EQ(reg.opened[0].owner, card);
        // QMap::value yields an empty string for a key never set. An expected "" such as nosave on
        // a normal card therefore also passes when the value is merely empty.
        for (auto it = c.vars.begin(); it != c.vars.end(); ++it)
            EXPECT_EQ(reg.opened[0].vars.value(it.key()), it.value()) << it.key().toStdString();
    }
}

// Row 0 is the header and opens nothing. Row 1, column 4 opens runner 1's horse window.
TEST_F(Openers, MouseDoubleClicksHeaderAndDataRows)
{
    RecordingRegistry reg(kClasses);
    doubleClickCell(card->stgUmaList, 4, 0);
    EXPECT_TRUE(reg.opened.isEmpty()) << "a header double-click does nothing";
    doubleClickCell(card->stgUmaList, 4, 1);
    ASSERT_EQ(reg.opened.size(), 1);
    EXPECT_EQ(reg.opened[0].vars.value("bamei"), u8("イチ"));
}

// Only TfrUmaRes is recorded and the jockey opener is removed. The jockey column still runs its
// guard and code look-up, which leaves gOpnKisyuCode set, but no window appears.
TEST_F(Openers, AnUnregisteredClassOpensNothingAfterTheLookUp)
{
    RecordingRegistry reg({"TfrUmaRes"});
    TfrTop::setWindowOpener(QStringLiteral("TfrKishu"), nullptr);
    clearHandOver();
    card->Opn_Card_Cell(card->stgUmaList, 9, 1);
    EXPECT_TRUE(reg.opened.isEmpty());
    EXPECT_EQ(gOpnKisyuCode, QStringLiteral("01001")) << "the guard and look-up ran";
    EXPECT_TRUE(top->MDIChildren().size() == 1) << "only the card";
}

// Column 20 holds the video date, with "有" beside it and the video id in column 21. A play call
// with type 11 and that id is made only while gRaceVtr is on; calls are cleared before each pass.
TEST_F(Openers, TrainingVideoColumnsPlayWhenVideosAreOn)
{
    setRow(card->stgSubList3, 1, {{19, "有"}, {20, "2024.05.30"}, {21, "202405302020100001"}});
    for (bool on : {false, true}) {
        gRaceVtr = on;
        jvlink->calls.clear();
        card->Opn_Card_Cell(card->stgSubList3, 20, 1);
        EXPECT_EQ(jvlink->calls, on ? QStringList{"JVMVPlayWithType 11 202405302020100001"} : QStringList{}) << on;
    }
}

// Stores a special-registration line for race 2024-06-02, venue 05, race 11. gOpnShuToku = 1 then
// makes Opn_Race_Card open a special-registration card, which the title check confirms.
TEST_F(Openers, TheUserMarkOfASpecialRegistrationCardIsNotStored)
{
    RecordBuilder tk(TK_Layout());
    tk.set("DataKubun", "1").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("RaceNum", "11")
        .set("TrackCD", "12").set("Kyori", "2000").set("TorokuTosu", "001");
    tk.set("TokuUmaInfo", tokuEntry(1, "2020100001", "イチ", "1", "1", "01011", "調教甲", "580"), 0);
    // The stored line is the built record without its first two and last two bytes.
    appendLine(Mk_TK_Path("2024", "0602"), tk.bytes().mid(2, tk.bytes().size() - 4));
    gOpnShuToku = 1;
    gOpnRaceDate = "20240602";
    gOpnJyoCD = "05";
    gOpnRaceNum = "11";
    TfrMain* toku = Opn_Race_Card(top.get());
    ASSERT_TRUE(toku->windowTitle().startsWith(u8("特別登録")));
    RecordingRegistry reg(kClasses);
    toku->Opn_Card_Cell(toku->stgUmaList, 3, 1);
    ASSERT_EQ(reg.opened.size(), 1);
    // A mark chosen on a special-registration card is handed over with nosave set.
    EXPECT_EQ(reg.opened[0].vars.value("nosave"), QStringLiteral("nosave"));
}

} // namespace

namespace {

// The prediction totals window opens cards both in past mode and as a popup. Each opening adds one
// card owned by the totals window for race key 202406020511, that is 2024 + 0602 + 05 + 11.
TEST_F(Openers, ThePredictionTotalsOpenRaceCardsAsTheirOwn)
{
    // Installs the race-card hooks and openers; the lines after the loop remove them again.
    registerRaceCardWindows();
    auto* totals = new TMdiChild(top.get(), QStringLiteral("frShkMain"));
    struct Case {
        const char* name;
        RaceCardOpening opening;
        QString mode;
    };
    RaceCardOpening past;
    past.mode = u8("過去");
    past.raceDate = QStringLiteral("20240602");
    past.jyoCD = QStringLiteral("05");
    past.raceNum = QStringLiteral("11");
    RaceCardOpening popup;
    popup.popup = true;
    popup.popYear = QStringLiteral("2024");
    popup.popMonthDay = QStringLiteral("0602");
    popup.popJyoCD = QStringLiteral("05");
    popup.popRaceNum = QStringLiteral("11");
    for (RaceCardOpening* o : {&past, &popup}) {
        o->owner = totals;
        // Counting first means the check demands exactly one new card per opening.
        const int before = int(openCards().size());
        openRaceCard(*o);
        ASSERT_EQ(openCards().size(), before + 1);
        TfrMain* opened = openCards().last();
        EXPECT_EQ(opened->ownerWindow(), totals);
        EXPECT_EQ(opened->raceKey().text(), QStringLiteral("202406020511"));
        EXPECT_EQ(gOpnShuPopup, 0) << "the card took its opening variables";
    }
    // What registerRaceCardWindows installed goes again.
    setOpenRaceCardHook(nullptr);
    setWriteMarkLineHook(nullptr);
    for (const char* c : {"TfrMain", "TfrRcSel"})
        TfrTop::setWindowOpener(QString::fromLatin1(c), nullptr);
    totals->close();
    // The one card left is the card opened in SetUp.
    EXPECT_EQ(openCards().size(), 1) << "closing the totals window closed its cards";
}

} // namespace
