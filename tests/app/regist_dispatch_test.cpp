// The record dispatch: the type table, the date tests of the three variants, the finished-race
// keys and what the window shows of a record.
#include "regist_fixture.h"

namespace {

class DispatchTest : public RegistTest {
protected:
    Dispatched dispatch(const QByteArray& rec, RecordFilter f, RegTab tab = RegTab::Normal)
    {
        return runs.dispatchRecord(rec, int(rec.size()), f, tab);
    }
    static RecordFilter setup(int lower) { return {RecordFilter::Setup, lower, 0, 0, 3, {}}; }
    static RecordFilter update(int lower) { return {RecordFilter::Update, lower, 0, 0, 3, {}}; }
    static RecordFilter raceAdd(int from, int to) { return {RecordFilter::RaceAdd, 0, from, to, 3, {}}; }
};

struct TypeCase {
    const char* type;
    const Layout& (*layout)();
    bool dated;     // the setup and update hold it back before the lower bound
    bool raceAdd;   // the race add takes it
    bool skipAfter; // the race add ends its file at the first record after the period
};

const TypeCase kTypes[] = {
    {"TK", TK_Layout, true, false, false},   {"RA", RA_Layout, true, true, false},
    {"SE", SE_RecLayout, true, true, false}, {"HR", HR_Layout, true, true, true},
    {"O1", O1_Layout, true, true, true},     {"O2", O2_Layout, true, true, true},
    {"O3", O3_Layout, true, true, true},     {"O4", O4_Layout, true, true, true},
    {"O5", O5_Layout, true, true, true},     {"O6", O6_Layout, true, true, true},
    {"WF", WF_Layout, true, true, true},     {"UM", UM_Layout, false, false, false},
    {"HY", HY_Layout, false, false, false},  {"KS", KS_Layout, false, false, false},
    {"CH", CH_Layout, false, false, false},  {"BR", BR_Layout, false, false, false},
    {"BN", BN_Layout, false, false, false},  {"HN", HN_Layout, false, false, false},
    {"SK", SK_Layout, false, false, false},  {"CK", CK_RecLayout, true, true, true},
    {"RC", RC_Layout, true, false, false},   {"HC", HC_Layout, true, false, false},
    {"DM", DM_Layout, true, true, true},     {"TM", TM_Layout, true, true, true},
    {"HS", HS_Layout, false, false, false},  {"WC", WC_Layout, true, false, false},
};

TEST_F(DispatchTest, EveryTypeIsStoredFromItsDateOnAndTheRaceAddTakesItsColumn)
{
    for (const TypeCase& t : kTypes) {
        SCOPED_TRACE(t.type);
        const Layout& l = t.layout();
        // Setup: on and after the lower bound every type is written; before it only the types
        // without a date (RC keeps its own bound of 1966).
        EXPECT_EQ(dispatch(jvRecord(l, "20240106"), setup(20240106)), Dispatched::Stored);
        const Dispatched before = dispatch(jvRecord(l, "20240105"), setup(20240106));
        const bool heldBack = t.dated && QByteArray(t.type) != "RC";
        EXPECT_EQ(before, heldBack ? Dispatched::LeftOut : Dispatched::Stored);

        // Race add over 2023-12-01 .. 2023-12-31.
        const int skipsBefore = calls(QStringLiteral("JVSkip"));
        const Dispatched inside = dispatch(jvRecord(l, "20231215"), raceAdd(20231201, 20231231));
        const Dispatched after = dispatch(jvRecord(l, "20240102"), raceAdd(20231201, 20231231));
        const Dispatched early = dispatch(jvRecord(l, "20231130"), raceAdd(20231201, 20231231));
        if (!t.raceAdd) {
            EXPECT_EQ(inside, Dispatched::FileSkipped);
            EXPECT_EQ(calls(QStringLiteral("JVSkip")) - skipsBefore, 3);
            continue;
        }
        EXPECT_EQ(inside, Dispatched::Stored);
        EXPECT_EQ(after, t.skipAfter ? Dispatched::FileSkipped : Dispatched::LeftOut);
        EXPECT_EQ(early, Dispatched::LeftOut);
        EXPECT_EQ(calls(QStringLiteral("JVSkip")) - skipsBefore, t.skipAfter ? 1 : 0);
    }
    // What was stored can be found again.
    EXPECT_FALSE(Fnd_RA_Rec("2024", "0106", "05", "11").isEmpty());
    EXPECT_FALSE(Fnd_RA_Rec("2023", "1215", "05", "11").isEmpty());
    EXPECT_TRUE(Fnd_RA_Rec("2024", "0105", "05", "11").isEmpty());
    EXPECT_FALSE(Fnd_HR_Rec("2024", "0106", "05", "11").isEmpty());
    EXPECT_FALSE(Fnd_O1_Rec("2024", "0106", "05", "11").isEmpty());
    EXPECT_FALSE(Fnd_UM_Rec("2019105678").isEmpty());
    EXPECT_FALSE(Fnd_KS_Rec("01234").isEmpty());
}

TEST_F(DispatchTest, RecordDatesThatAreNotDigitsAreRefusedEverywhere)
{
    // A damaged date is refused (and so named) in every run, where a date of digits before the
    // start is only left out.
    const QByteArray junk[] = {"2O240106", "        ", QByteArray(8, '\0'), "202403x3", "2024 106"};
    const struct {
        const char* type;
        const Layout& (*layout)();
        const char* field; // the date field the junk goes into; empty: Year and MonthDay
    } types[] = {{"RA", RA_Layout, ""}, {"WF", WF_Layout, ""}, {"HR", HR_Layout, ""},
                 {"RC", RC_Layout, ""}, {"HC", HC_Layout, "ChokyoDate"}, {"WC", WC_Layout, "ChokyoDate"}};
    for (const auto& t : types) {
        for (const QByteArray& date : junk) {
            SCOPED_TRACE(std::string(t.type) + " [" + date.toStdString() + "]");
            const QByteArray rec = *t.field ? jvRecord(t.layout(), "20240106", {{t.field, date}})
                                            : jvRecord(t.layout(), "20240106", {{"Year", date.left(4)}, {"MonthDay", date.mid(4)}});
            EXPECT_EQ(dispatch(rec, setup(20240101)), Dispatched::Refused);
            EXPECT_EQ(dispatch(rec, update(0)), Dispatched::Refused);
            EXPECT_EQ(dispatch(rec, raceAdd(20231201, 20240131), RegTab::Race),
                      QByteArray(t.type) == "RC" || *t.field ? Dispatched::FileSkipped : Dispatched::Refused);
            const RecordFilter::Variant add = QByteArray(t.type) == "WC" ? RecordFilter::WoodAdd : RecordFilter::SlopAdd;
            if (*t.field)
                EXPECT_EQ(dispatch(rec, {add, 0, 20231201, 20240131, 3, {}}), Dispatched::Refused);
            else // the training types are not taken by the conversion
                EXPECT_EQ(Cnv_DispatchRecord(rec, int(rec.size()), 20240101), Dispatched::Refused);
        }
    }
    EXPECT_EQ(gFinRaceKeys, QString());
    EXPECT_TRUE(QDir(gDataDir + QStringLiteral("RA")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // Dates of digits keep their date tests.
    const QByteArray older = jvRecord(HR_Layout(), "20231231");
    EXPECT_EQ(dispatch(older, setup(20240106)), Dispatched::LeftOut);
    EXPECT_EQ(Cnv_DispatchRecord(older, int(older.size()), 20240101), Dispatched::LeftOut);
    EXPECT_EQ(dispatch(jvRecord(RC_Layout(), "19660101"), update(20240106)), Dispatched::Stored);
    EXPECT_EQ(dispatch(jvRecord(RC_Layout(), "19651231"), update(0)), Dispatched::LeftOut);
    EXPECT_EQ(dispatch(jvRecord(RC_Layout(), "00000000"), update(0)), Dispatched::LeftOut);
}

TEST_F(DispatchTest, FinishedRacesAreListedByVariant)
{
    // Update: every copied race with final results, also one left out by its date, repeats kept.
    dispatch(raRecord("20240105", "7", "01"), update(20240106));
    dispatch(raRecord("20240106", "2", "02"), update(20240106));
    dispatch(raRecord("20240106", "7", "03"), update(20240106));
    dispatch(raRecord("20240106", "7", "03"), update(20240106));
    EXPECT_EQ(gFinRaceKeys, QStringLiteral("202401050501202401060503202401060503"));
    EXPECT_TRUE(Fnd_RA_Rec("2024", "0105", "05", "01").isEmpty());

    // Setup: never.
    gFinRaceKeys.clear();
    dispatch(raRecord("20240107", "7", "04"), setup(20240106));
    EXPECT_EQ(gFinRaceKeys, QString());

    // Race add: only the races it stored.
    dispatch(raRecord("20231215", "7", "05"), raceAdd(20231201, 20231231));
    dispatch(raRecord("20231130", "7", "06"), raceAdd(20231201, 20231231));
    dispatch(raRecord("20240102", "7", "07"), raceAdd(20231201, 20231231));
    EXPECT_EQ(gFinRaceKeys, QStringLiteral("202312150505"));
}

TEST_F(DispatchTest, TheRecordLabelShowsTheKeyOfTheLastRecordCopied)
{
    struct LabelCase {
        QByteArray rec;
        QString label;
    };
    const LabelCase cases[] = {
        {raRecord("20240106"), QStringLiteral("20240106 05 11")},
        {jvRecord(SE_RecLayout(), "20240106", {{"Umaban", " 3"}}), QStringLiteral("20240106 05 11 3 テストホース")},
        {jvRecord(WF_Layout(), "20240107"), QStringLiteral("20240107")},
        {jvRecord(KS_Layout(), "20240106", {{"KisyuCode", "  012"}}), QStringLiteral("012 騎手一郎")},
        {jvRecord(HN_Layout(), "20240106"), QStringLiteral("2019105678 1234567890 テストホース")},
        {jvRecord(SK_Layout(), "20240106"), QStringLiteral("2019105678 1111111111x2222222222")},
        {jvRecord(CK_RecLayout(), "20240106"), QStringLiteral("20240106 05 11 2019105678")},
        {jvRecord(HC_Layout(), "20240106"), QStringLiteral("20240106 09:30 2019105678")},
        {jvRecord(HS_Layout(), "20240106"), QStringLiteral("20240106 2019105678")},
    };
    for (const LabelCase& c : cases) {
        // Left out by its date, the record is still shown.
        dispatch(c.rec, setup(20990101));
        EXPECT_EQ(view.text(RegTab::Normal, RegText::ExecRecord), c.label);
    }
    dispatch(raRecord("20231215"), raceAdd(20231201, 20231231), RegTab::Race);
    EXPECT_EQ(view.text(RegTab::Race, RegText::ExecRecord), QStringLiteral("20231215 05 11"));
}

TEST_F(DispatchTest, UntakenTypesPassOverTheirFileAndCountItRead)
{
    view.setBar(RegBar::Read, 1, 3);
    EXPECT_EQ(dispatch(QByteArray("ZZ0123456789\r\n"), setup(0)), Dispatched::Unknown);
    EXPECT_EQ(dispatch(QByteArray("WH0123456789\r\n"), setup(0)), Dispatched::FileSkipped); // a notice: not stored
    EXPECT_EQ(jv.calls, QStringList(2, QStringLiteral("JVSkip")));
    EXPECT_EQ(view.barPosition(RegBar::Read), 3);
    EXPECT_EQ(view.text(RegTab::Normal, RegText::Read), QStringLiteral("読み込み： 3 / 3"));
    EXPECT_EQ(view.text(RegTab::Normal, RegText::ExecRecord), QString());
}

TEST_F(DispatchTest, OnlyJunkCountsTheRecordsItsFilePassesOver)
{
    jv.recordsLeft = {107, -1};
    const RecordFilter race = raceAdd(20231201, 20231231);
    const struct {
        QByteArray rec;
        RecordFilter filter;
        Dispatched d;
        int passedOver;
        QStringList calls;
    } cases[] = {
        {"ZZ0123456789\r\n", setup(0), Dispatched::Unknown, 107, {"recordsLeftInFile", "JVSkip"}},
        {"\x1a\r\n", setup(0), Dispatched::Unknown, 0, {"recordsLeftInFile", "JVSkip"}}, // JV-Link cannot tell
        // Files skipped by design are no loss.
        {"WH0123456789\r\n", setup(0), Dispatched::FileSkipped, -9, {"JVSkip"}},
        {jvRecord(UM_Layout(), "20231215"), race, Dispatched::FileSkipped, -9, {"JVSkip"}},
        {jvRecord(HR_Layout(), "20240102"), race, Dispatched::FileSkipped, -9, {"JVSkip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rec.left(2).toHex().constData());
        jv.calls.clear();
        int passedOver = -9;
        EXPECT_EQ(runs.dispatchRecord(c.rec, int(c.rec.size()), c.filter, RegTab::Normal, &passedOver), c.d);
        EXPECT_EQ(passedOver, c.passedOver);
        EXPECT_EQ(jv.calls, c.calls);
    }
}

TEST_F(DispatchTest, RefusedRecordsAreNeverStored)
{
    // A record of the wrong length: the copy routine refuses it, nothing is shown or skipped.
    QByteArray shortRa = raRecord("20240106");
    shortRa.remove(100, 1);
    EXPECT_EQ(dispatch(shortRa, setup(0)), Dispatched::Dropped);
    EXPECT_EQ(view.text(RegTab::Normal, RegText::ExecRecord), QString());
    EXPECT_TRUE(jv.calls.isEmpty());

    // A key that makes no plausible store path.
    EXPECT_EQ(dispatch(jvRecord(UM_Layout(), "20240106", {{"KettoNum", "../../x12"}}), setup(0)), Dispatched::Refused);
    EXPECT_EQ(dispatch(raRecord("..120106"), setup(0)), Dispatched::Refused);
    // Final results whose MakeDate is no date: refused in every run, and no finished race.
    const QByteArray junkMade = jvRecord(RA_Layout(), "20240106", {{"DataKubun", "7"}, {"MakeDate", "2O240106"}});
    for (const RecordFilter& f : {setup(0), update(0), raceAdd(20240101, 20240131)})
        EXPECT_EQ(dispatch(junkMade, f, f.variant == RecordFilter::RaceAdd ? RegTab::Race : RegTab::Normal),
                  Dispatched::Refused);
    EXPECT_EQ(Cnv_DispatchRecord(junkMade, int(junkMade.size()), 0), Dispatched::Refused);
    // Made long after the file that delivers it, by the file's time stamp: the same.
    jv.currentFileTimeStamp = QStringLiteral("20240106120000");
    for (const QByteArray made : {"20991231", "29240301"}) {
        for (const QByteArray& rec : {jvRecord(RA_Layout(), "20240106", {{"DataKubun", "7"}, {"MakeDate", made}}),
                                      jvRecord(SE_RecLayout(), "20240106", {{"DataKubun", "7"}, {"MakeDate", made}})}) {
            SCOPED_TRACE(rec.left(2).toStdString() + " " + made.toStdString());
            for (const RecordFilter& f : {setup(0), update(0), raceAdd(20240101, 20240131)})
                EXPECT_EQ(dispatch(rec, f, f.variant == RecordFilter::RaceAdd ? RegTab::Race : RegTab::Normal),
                          Dispatched::Refused);
            EXPECT_EQ(Cnv_DispatchRecord(rec, int(rec.size()), 0, nullptr, {jv.currentFileTimeStamp, {}}),
                      Dispatched::Refused);
        }
    }
    EXPECT_TRUE(gFinRaceKeys.isEmpty());

    // Letters in the code of a master: refused by the current writers and by the older ones of
    // the conversion.
    const struct {
        const Layout& (*layout)();
        const Layout& (*older)(); // the conversion's layout where it differs
        const char* field;
        QByteArray code;
    } masters[] = {
        {UM_Layout, UM_OldLayout, "KettoNum", "ABCDEFGHIJ"}, {HY_Layout, nullptr, "KettoNum", "2019A05678"},
        {KS_Layout, nullptr, "KisyuCode", "KSABC"},          {CH_Layout, nullptr, "ChokyosiCode", "0A1"},
        {BN_Layout, nullptr, "BanusiCode", "AB"},            {BR_Layout, BR_Layout_old, "BreederCode", "00A12345"},
        {HN_Layout, HN_Layout_old, "HansyokuNum", "1100x00001"}, {SK_Layout, SK_Layout_old, "KettoNum", "20191O5678"},
        {HS_Layout, HS_Layout_old, "KettoNum", "2019ABCDEF"},
    };
    for (const auto& m : masters) {
        SCOPED_TRACE(m.layout().type().toStdString());
        const QByteArray rec = jvRecord(m.layout(), "20240106", {{m.field, m.code}});
        EXPECT_EQ(dispatch(rec, setup(0)), Dispatched::Refused);
        EXPECT_EQ(dispatch(rec, update(0)), Dispatched::Refused);
        const int width = m.older ? m.older().field(QString::fromLatin1(m.field)).width : 0;
        const QByteArray older = m.older ? jvRecord(m.older(), "20240106", {{m.field, m.code.left(width)}}) : rec;
        EXPECT_EQ(Cnv_DispatchRecord(older, int(older.size()), 0), Dispatched::Refused);
    }
    // (HN and SK are also the breeding add's.)
    for (const auto& m : {masters[6], masters[7]}) {
        const QByteArray rec = jvRecord(m.layout(), "20240106", {{m.field, m.code}});
        EXPECT_EQ(dispatch(rec, {RecordFilter::BlodAdd, 0, 0, 0, 3, {}}, RegTab::Breeding), Dispatched::Refused);
    }
    for (const QString& folder : recordFolderNames())
        EXPECT_TRUE(QDir(gDataDir + folder).isEmpty()) << folder.toStdString();

    // A refused record is shown by as much of its key as can be read.
    const QByteArray nulYear = jvRecord(RA_Layout(), "20240106", {{"Year", QByteArray(4, '\0')}, {"RaceNum", "09"}});
    EXPECT_EQ(dispatch(nulYear, setup(0)), Dispatched::Refused);
    EXPECT_EQ(view.text(RegTab::Normal, RegText::ExecRecord), QStringLiteral("????0106 05 09"));
    QByteArray label;
    EXPECT_EQ(Cnv_DispatchRecord(nulYear, int(nulYear.size()), 0, &label), Dispatched::Refused);
    EXPECT_EQ(label, QByteArray("????0106 05 09"));
}

} // namespace
