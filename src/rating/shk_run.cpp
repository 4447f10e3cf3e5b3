/*
 * Runs a prediction totals job. It lists the race files of the chosen months, tests each race line
 * against the window's conditions and builds a row for each race that passes. It then predicts or
 * reads the marks of that race's runners and prices them against the payouts. At the end it copies
 * the rows into the race grid and fills the tallies. runShkTotals resets the shared globals and
 * counters, constructs ShkRun (which fixes the date, course and name filters), then drives
 * Get_RA_Files and Scn_RA_File per file. Scn_RA_File calls Run_Race_Yoso for each kept race, which
 * fills the work set and the gShk runner lists before the bet check. A cancel is the gShkCancel
 * flag, tested after events are pumped; a StoreError ends the scan but keeps the rows made.
 */
#include "rating/shk_run.h"

#include "platform/numfmt.h"
#include "rating/compidx.h"
#include "rating/evaluation.h"
#include "rating/past_rows.h"
#include "rating/pc_marks.h"
#include "rating/race_yoso.h"
#include "rating/shk_bets.h"
#include "rating/shk_tally.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/marks.h"
#include "store/race.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

// Run-wide settings copied from the conditions by runShkTotals and read by the bet checks in
// shk_bets.cpp.
QString gShkBetType;
QString gShkYosoMode;
bool gShkTgtMrk = false;
bool gShkCancel = false;
QStringList gShkRAFiles;
QList<QStringList> gShkRaceRows;
// The row of gShkRaceRows the current race's bet check writes to, or -1 before the first race row
// exists.
int gShkRowIdx = -1;
// Per-race runner lists: index i is row i of the work set. Run_Race_Yoso resizes them to the
// race's runner count.
QStringList gShkUmaban;
QStringList gShkJyuni;
QStringList gShkIJyoCD;

namespace {

// Events are handed to the event loop at most this often during a run.
constexpr qint64 kShkPumpIntervalMs = 30;

// The work set of this run lives under this window id, the same one that the mark reader in
// shk_bets.cpp uses.
const QString kWindowId = QStringLiteral("frmShkMain");

// Field positions of the race layout, resolved once on first use through raFields and then shared
// by every file scan.
struct RaFields {
    const Layout& l = RA_Layout();
    Field DataKubun = l.field(QStringLiteral("DataKubun"));
    Field Year = l.field(QStringLiteral("Year"));
    Field MonthDay = l.field(QStringLiteral("MonthDay"));
    Field JyoCD = l.field(QStringLiteral("JyoCD"));
    Field RaceNum = l.field(QStringLiteral("RaceNum"));
    Field Kyori = l.field(QStringLiteral("Kyori"));
    Field TrackCD = l.field(QStringLiteral("TrackCD"));
    Field JyokenCD5 = l.field(QStringLiteral("JyokenCD5"));
    Field GradeCD = l.field(QStringLiteral("GradeCD"));
    Field JyuryoCD = l.field(QStringLiteral("JyuryoCD"));
    Field SyubetuCD = l.field(QStringLiteral("SyubetuCD"));
    Field SibaBabaCD = l.field(QStringLiteral("SibaBabaCD"));
    Field DirtBabaCD = l.field(QStringLiteral("DirtBabaCD"));
    Field KigoCD = l.field(QStringLiteral("KigoCD"));
    Field SyussoTosu = l.field(QStringLiteral("SyussoTosu"));
    Field Hondai = l.field(QStringLiteral("Hondai"));
    Field Ryakusyo10 = l.field(QStringLiteral("Ryakusyo10"));
    Field Ryakusyo6 = l.field(QStringLiteral("Ryakusyo6"));
};

const RaFields& raFields()
{
    static const RaFields f;
    return f;
}

// raceKey holds the four fields that identify a race. Run_Race_Yoso compares them with a key built
// by joinKey from the same four values.
struct ShkSeFields {
    const Layout& l = SE_Layout();
    KeyFields raceKey = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"});
    Field Umaban = l.field(QStringLiteral("Umaban"));
    Field KakuteiJyuni = l.field(QStringLiteral("KakuteiJyuni"));
    Field IJyoCD = l.field(QStringLiteral("IJyoCD"));
    Field Odds = l.field(QStringLiteral("Odds"));
    Field Ninki = l.field(QStringLiteral("Ninki"));
    Field UserYoso = l.field(QStringLiteral("UserYoso"));
    Field Kaiji = l.field(QStringLiteral("Kaiji"));
    Field Nichiji = l.field(QStringLiteral("Nichiji"));
    Field TrackCD = l.field(QStringLiteral("TrackCD"));
};

const ShkSeFields& shkSeFields()
{
    static const ShkSeFields f;
    return f;
}

// A field of a stored line, trimmed and decoded.
QString text(const QByteArray& line, const Field& f)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(cutField(line, f)));
}

int shkNumber(const QString& s)
{
    return numfmt::strToIntDef(s, 0);
}

// Gives yyyymmdd as a number, so it compares with Year + MonthDay read from a race line:
// 2023-04-09 gives 20230409.
int dateNumber(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Blanks the texts of the work set without changing its size, so the marks of the race just
// checked are not left in the columns the ticket makers read.
void clearWorkTexts()
{
    RaceArrays& a = raceArrays(kWindowId);
    for (QStringList& col : a.Cols)
        col.fill(QString());
    a.Odds.fill(QString());
    a.Ninki.fill(QString());
}

void emptyGrid(StringGridModel& g)
{
    // Keeps the header row and one blank data row. runShkTotals later takes an empty first data
    // cell to mean that no race was found.
    g.setRowCount(2);
    for (int c = 0; c < g.ColCount(); ++c)
        g.setCells(c, 1, QString());
}

} // namespace

// Codes other than 11 to 14, including 18 and 19, which Chk_Race_Joken also accepts, give an empty
// label.
QString Cnv_Syubetu_Label(const QString& SyubetuCD)
{
    if (SyubetuCD == u"11")
        return QStringLiteral("２歳");
    if (SyubetuCD == u"12")
        return QStringLiteral("３歳");
    if (SyubetuCD == u"13")
        return QStringLiteral("３上");
    if (SyubetuCD == u"14")
        return QStringLiteral("４上");
    return QString();
}

QString Cnv_Class_Label(const QString& Surface, const QString& JyokenCD5, const QString& GradeCD)
{
    if (JyokenCD5 == u"701" || JyokenCD5 == u"702")
        return QStringLiteral("新馬");
    if (JyokenCD5 == u"703")
        return Surface == u"障" ? QStringLiteral("障未") : QStringLiteral("未勝");
    if (JyokenCD5 == u"999") {
        static const QHash<QString, QString> obstacle = {{QStringLiteral("D"), QStringLiteral("障重")},
                                                         {QStringLiteral("F"), QStringLiteral("J_G1")},
                                                         {QStringLiteral("G"), QStringLiteral("J_G2")},
                                                         {QStringLiteral("H"), QStringLiteral("J_G3")}};
        static const QHash<QString, QString> flat = {
            {QStringLiteral("A"), QStringLiteral("Ｇ１")}, {QStringLiteral("B"), QStringLiteral("Ｇ２")},
            {QStringLiteral("C"), QStringLiteral("Ｇ３")}, {QStringLiteral("D"), QStringLiteral("重賞")},
            {QStringLiteral("E"), QStringLiteral("ＯＰ")}, {QStringLiteral("L"), QStringLiteral("ﾘｽﾃｯﾄﾞ")}};
        if (Surface == u"障")
            return obstacle.value(GradeCD, QStringLiteral("障OP"));
        return flat.value(GradeCD, QStringLiteral("ＯＰ"));
    }
    // Other condition codes become their number padded to two digits plus 00: 005 gives 0500 and
    // 016 gives 1600. A text that is not a number gives 0000.
    return numfmt::zeroPad(shkNumber(JyokenCD5), 2) + QStringLiteral("00");
}

QString shkRangeError(const ShkConditions& c)
{
    // Returns the message of the first reversed range, tested in this order, or an empty text when
    // every range holds. Equal ends pass.
    if (c.dtpToDate < c.dtpFromDate)
        return QStringLiteral("開始日と終了日を正しく指定してください");
    if (c.cboToRcN < c.cboFrRcN)
        return QStringLiteral("レース番号の範囲を正しく指定してください");
    if (c.cboToShu < c.cboFrShu)
        return QStringLiteral("出走頭数の範囲を正しく指定してください");
    if (c.cboMthTo < c.cboMthFr)
        return QStringLiteral("集計月の範囲を正しく指定してください");
    return QString();
}

ShkRun::ShkRun(const ShkConditions& c, const ShkRunHooks& hooks) : m_c(c), m_hooks(hooks)
{
    m_fromDate = dateNumber(c.dtpFromDate);
    m_toDate = dateNumber(c.dtpToDate);
    const QString crs = c.cboCrs.trimmed();
    struct Group {
        const char16_t* name;
        int lo, hi;
        const char16_t* list;
    };
    // A named group overrides the single course. A group with a list accepts the two-digit codes
    // in that list and leaves the range at 0..0. A group without a list sets the range to lo..hi;
    // for example, 関東 keeps courses 5 and 6.
    static const Group groups[] = {
        {u"関東", 5, 6, u""}, {u"関西", 8, 9, u""}, {u"中４", 0, 0, u"05060809"}, {u"地６", 0, 0, u"010203040710"},
        {u"札函", 1, 2, u""}, {u"福新", 3, 4, u""}, {u"名小", 0, 0, u"0710"},     {u"全場", 1, 10, u""},
    };
    m_courseLo = m_courseHi = shkNumber(Cnv_Name_JyoCD(crs)); // 0 for a text that names no racecourse
    // An empty choice means every course from 1 to 10, the same as 全場.
    if (crs.isEmpty()) {
        m_courseLo = 1;
        m_courseHi = 10;
    }
    for (const Group& g : groups)
        if (crs == QStringView(g.name)) {
            m_courseLo = g.lo;
            m_courseHi = g.hi;
            m_courseList = QString::fromUtf16(g.list);
        }
    const QString name = c.edtRcName.trimmed();
    // The name filter is converted to full width before Scn_RA_File matches it against the race's
    // title fields.
    if (!name.isEmpty())
        m_nameText = Cnv_Str_FullWidth(name);
}

bool ShkRun::pumpAndTest()
{
    // The first call always pumps, because the timer starts invalid. Later calls pump at most once
    // every 30 ms, and the events they handle may set gShkCancel, which is what the call returns.
    if (m_hooks.pump && (!m_sincePump.isValid() || m_sincePump.elapsed() >= kShkPumpIntervalMs)) {
        m_sincePump.start();
        m_hooks.pump();
    }
    return gShkCancel;
}

void ShkRun::Get_RA_Files(const QString& FromMonth, const QString& ToMonth)
{
    // Month keys are yyyyMM followed by 0, to compare with the seven characters after RA in a file
    // name. Months 202304 to 202306 give keys 2023040 to 2023060, so a file whose name starts
    // RA2023050 is kept.
    const qint64 keyFrom = numfmt::strToInt64Def(FromMonth + u'0', 0);
    const qint64 keyTo = numfmt::strToInt64Def(ToMonth + u'0', 0);
    gShkRAFiles.clear();
    // Every year folder from the start year to the end year is listed, and files whose key falls
    // outside the month keys are dropped.
    for (int year = m_c.dtpFromDate.year(); year <= m_c.dtpToDate.year(); ++year) {
        // A folder that cannot be read fails the run rather than leaving its races out unsaid.
        const QStringList files = listStoreFiles(gDataDir + QStringLiteral("RA/") + numfmt::zeroPad(year, 4) + u'/',
                                                 QStringLiteral("*.sdt"), false);
        for (const QString& path : std::as_const(files)) {
            const QByteArray name = Cnv_Uni_SJIS(path.mid(path.lastIndexOf(u'/') + 1));
            // RA + yyyymm + "0" for the central racecourses; local and overseas files read as 0.
            const qint64 key = numfmt::strToInt64Def(name.mid(2, 7), 0);
            // A key of 0 is below any month key, so files whose name reads as 0 are left out.
            if (key >= keyFrom && key <= keyTo)
                gShkRAFiles.append(path);
        }
    }
}

bool ShkRun::Chk_Race_Joken(const QString& SyubetuCD, const QString& JyokenCD5, const QString& JyuryoCD,
                            const QString& KigoCD, const QString& GoingName, const QString& CourseText,
                            const QString& GradeCD) const
{
    const ShkConditions& c = m_c;
    const int joken = shkNumber(JyokenCD5);
    // Each group is an OR over its check boxes, and a race must pass every group, so a group with
    // nothing ticked rejects every race. The grade boxes test GradeCD alone, whatever the
    // condition code. F, G and H are the obstacle grades that Cnv_Class_Label shows as J_G1, J_G2
    // and J_G3.
    const bool cls = (c.chkShin && (JyokenCD5 == u"701" || JyokenCD5 == u"702"))
                     || (c.chkMishori && JyokenCD5 == u"703") || (c.chk500man && joken >= 1 && joken <= 5)
                     || (c.chk1000man && joken >= 6 && joken <= 10) || (c.chk1600man && joken >= 11 && joken <= 16)
                     || (c.chkOpen && JyokenCD5 == u"999" && (GradeCD == u"E" || GradeCD.isEmpty()))
                     || (c.chkListed && JyokenCD5 == u"999" && GradeCD == u"L") || (c.chkJusho && GradeCD == u"D")
                     || (c.chkG3 && (GradeCD == u"C" || GradeCD == u"H"))
                     || (c.chkG2 && (GradeCD == u"B" || GradeCD == u"G"))
                     || (c.chkG1 && (GradeCD == u"A" || GradeCD == u"F"));
    const bool age = (c.chk2sai && SyubetuCD == u"11") || (c.chk3sai && SyubetuCD == u"12")
                     || (c.chk3jyo && (SyubetuCD == u"13" || SyubetuCD == u"18"))
                     || (c.chk4jyo && (SyubetuCD == u"14" || SyubetuCD == u"19"));
    // The surface and the distance are both cut from the course text. The distance range from
    // cboFrom to cboTo includes both ends.
    const QString surface = Cpy_SJIS_Str(CourseText, 1, 2);
    const int dist = shkNumber(Cpy_SJIS_Str(CourseText, 3, 4));
    const bool inRange = dist >= shkNumber(c.cboFrom) && dist <= shkNumber(c.cboTo);
    const bool track = inRange
                       && ((c.chkTurf && surface == u"芝") || (c.chkDart && surface == u"ダ")
                           || (c.chkSho && surface == u"障"));
    const bool going = (c.chkB1 && GoingName == u"良") || (c.chkB2 && GoingName == u"稍")
                       || (c.chkB3 && GoingName == u"重") || (c.chkB4 && GoingName == u"不");
    // The sex restriction is taken from the second character of KigoCD.
    const QString sex = KigoCD.mid(1, 1);
    const bool sexOk = (c.chkZenSei && sex == u"0") || (c.chkBoHin && sex == u"4") || (c.chkHinGen && sex == u"2")
                       || (c.chkBoSen && (sex == u"3" || sex == u"1"));
    const bool weight = (c.chkBarei && JyuryoCD == u"3") || (c.chkTeiryo && JyuryoCD == u"4")
                        || (c.chkBettei && JyuryoCD == u"2") || (c.chkHande && JyuryoCD == u"1");
    return cls && age && track && going && sexOk && weight;
}

void ShkRun::Scn_RA_File(const QString& FilePath)
{
    const RaFields& f = raFields();
    const RunFileBytes view(FilePath);
    // The callback returns false only when a cancel is seen; every skipped race returns true so
    // the scan goes on.
    forEachLine(view.data(), view.size(), f.l.lineLen(), [&](const char* p, qsizetype n) {
        if (pumpAndTest())
            return false;
        const QByteArray line = QByteArray::fromRawData(p, n);
        const QByteArray kubun = Trm_Ansi_Both(cutField(line, f.DataKubun));
        // Only lines whose data division is 6 or 7 are taken as races.
        if (kubun != "6" && kubun != "7")
            return true;
        const QString Year = text(line, f.Year);
        const QString MonthDay = text(line, f.MonthDay);
        const int date = shkNumber(Year + MonthDay);
        if (date < m_fromDate || date > m_toDate)
            return true;

        const QString JyoCD = text(line, f.JyoCD);
        const QString RaceNum = text(line, f.RaceNum);
        const QString TrackCD = text(line, f.TrackCD);
        const QString course = Cnv_TrackCD_Short(TrackCD, text(line, f.Kyori));
        const QString JyokenCD5 = text(line, f.JyokenCD5);
        const QString GradeCD = text(line, f.GradeCD);
        const QString JyuryoCD = text(line, f.JyuryoCD);
        const QString SyubetuCD = text(line, f.SyubetuCD);
        const QString KigoCD = text(line, f.KigoCD);
        const QString SyussoTosu = text(line, f.SyussoTosu);

        QString surface = Cpy_SJIS_Str(course, 1, 2);
        QString goingCode;
        // Turf, and obstacle races on any track but 52, take the turf going. Dirt, and obstacle
        // track 52, take the dirt going. Any other surface is cleared and its going shows --.
        if (surface == u"芝" || (surface == u"障" && TrackCD != u"52"))
            goingCode = text(line, f.SibaBabaCD);
        else if (surface == u"ダ" || surface == u"障")
            goingCode = text(line, f.DirtBabaCD);
        else
            surface.clear();
        const QString goingName = surface.isEmpty() ? QStringLiteral("--") : Cnv_BabaCD_Name(goingCode);

        const int raceNum = shkNumber(RaceNum);
        const int runners = shkNumber(SyussoTosu);
        const int month = shkNumber(MonthDay.left(2));
        // Race number, runner count and month ranges all include both ends.
        if (!Chk_Race_Joken(SyubetuCD, JyokenCD5, JyuryoCD, KigoCD, goingName, course, GradeCD)
            || raceNum < m_c.cboFrRcN || raceNum > m_c.cboToRcN || runners < m_c.cboFrShu || runners > m_c.cboToShu
            || month < m_c.cboMthFr || month > m_c.cboMthTo)
            return true;
        const QString Ryakusyo10 = text(line, f.Ryakusyo10);
        const QString Ryakusyo6 = text(line, f.Ryakusyo6);
        // With a name filter, the race passes if Hondai, Ryakusyo10 or Ryakusyo6 contains the
        // text.
        if (!m_nameText.isEmpty() && !text(line, f.Hondai).contains(m_nameText)
            && !Ryakusyo10.contains(m_nameText) && !Ryakusyo6.contains(m_nameText))
            return true;
        if (m_courseList.isEmpty() ? shkNumber(JyoCD) < m_courseLo || shkNumber(JyoCD) > m_courseHi
                                   : !m_courseList.contains(JyoCD))
            return true;

        const QString raceDate = Year + MonthDay;
        QString raceName;
        // Without Ryakusyo10 the race is named by its class; otherwise it is named by Ryakusyo6,
        // with the grade in brackets when there is one.
        if (Ryakusyo10.isEmpty()) {
            raceName = Cnv_Class_Kyu(SyubetuCD, JyokenCD5, raceDate);
        } else {
            const QString grade = Cnv_Class_Grade(SyubetuCD, JyokenCD5, GradeCD, raceDate);
            raceName = grade.isEmpty() ? Ryakusyo6 : Ryakusyo6 + u'(' + grade + u')';
        }
        const QString jyoName = Cnv_JyoCD_Name(JyoCD);
        if (m_hooks.showRace)
            m_hooks.showRace(raceDate + u' ' + jyoName + u' ' + RaceNum + u' ' + raceName);

        // Columns 11 to 16 are left empty here for the bet check to fill. It finds this row
        // through gShkRowIdx, which must point at it before Run_Race_Yoso runs.
        QStringList row(kShkRaceCols);
        row[0] = raceDate;
        row[1] = jyoName;
        row[2] = JyoCD;
        row[3] = RaceNum;
        row[4] = raceName;
        row[5] = SyussoTosu;
        row[6] = course;
        row[7] = surface;
        row[8] = Cpy_SJIS_Str(course, 3, 4).trimmed();
        row[9] = goingName;
        row[10] = goingCode;
        row[17] = Cnv_Syubetu_Label(SyubetuCD);
        row[18] = Cnv_Class_Label(surface, JyokenCD5, GradeCD);
        row[19] = KigoCD.mid(1, 1);
        row[20] = JyuryoCD;
        row[21] = SyubetuCD;
        gShkRaceRows.append(row);
        gShkRowIdx = int(gShkRaceRows.size()) - 1;

        Run_Race_Yoso(Year, MonthDay, Ryakusyo6, KigoCD, SyubetuCD, JyuryoCD, GradeCD, JyokenCD5, goingName, course,
                      RaceNum, JyoCD);
        // Clears the work set before the next race.
        clearWorkTexts();
        return !pumpAndTest();
    });
}

void ShkRun::Run_Race_Yoso(const QString& Year, const QString& MonthDay, const QString& Ryakusyo6,
                           const QString& KigoCD, const QString& SyubetuCD, const QString& JyuryoCD,
                           const QString& GradeCD, const QString& JyokenCD5, const QString& GoingName,
                           const QString& CourseText, const QString& RaceNum, const QString& JyoCD)
{
    const ShkSeFields& f = shkSeFields();
    // The race's lines stand together in its day file; entries without a horse number are no
    // runners.
    QList<QByteArray> lines;
    {
        const RunFileBytes view(Mk_SE_Path(Year, MonthDay, JyoCD));
        const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
        bool inRace = false;
        // A race's lines stand together, so the scan keeps going until it meets them, and stops at
        // the first line after them that does not match.
        forEachLine(view.data(), view.size(), f.l.lineLen(), [&](const char* p, qsizetype n) {
            if (!keyEquals(p, n, f.raceKey, key))
                return !inRace;
            inRace = true;
            const QByteArray line(p, n);
            if (text(line, f.Umaban) != u"00")
                lines.append(line);
            return true;
        });
    }
    const int n = int(lines.size());
    // A race without runners keeps a row with empty result columns and changes no counter.
    if (n == 0)
        return;

    Init_Race_Arrays(kWindowId, n);
    RaceArrays& a = raceArrays(kWindowId);
    gShkUmaban = QStringList(n);
    gShkJyuni = QStringList(n);
    gShkIJyoCD = QStringList(n);
    const bool cpu = gShkYosoMode == u"CPU";
    QString courseKey = Trm_SJIS_Both(Cpy_SJIS_Str(CourseText, 1, 6));
    for (int i = 0; i < n; ++i) {
        const QByteArray& line = lines[i];
        gShkUmaban[i] = text(line, f.Umaban);
        gShkJyuni[i] = text(line, f.KakuteiJyuni);
        gShkIJyoCD[i] = text(line, f.IJyoCD);
        // In CPU mode each runner's line feeds the rating arrays. In user mode the odds, the
        // popularity, the user's stored mark (column 1) and the horse number (column 2) are
        // written directly.
        if (cpu) {
            Fill_Runner_Arrays(kWindowId, i, line, Year, MonthDay, RaceNum, JyoCD, GradeCD, JyokenCD5, SyubetuCD,
                               courseKey);
        } else {
            a.Odds[i] = Cnv_Odds_Text(text(line, f.Odds), gShkIJyoCD[i]);
            a.Ninki[i] = text(line, f.Ninki);
            a.Cols[1][i] = Cnv_Code_Mark(text(line, f.UserYoso));
            a.Cols[2][i] = gShkUmaban[i];
        }
    }
    if (cpu) {
        // The outer turf courses are rated as their own courses.
        const QString track = text(lines[0], f.TrackCD);
        if (track == u"12" || track == u"18")
            courseKey += u'外';
        // Races with fewer than five runners are neither evaluated nor marked by the computer.
        if (n >= 5) {
            Eval_Runners(kWindowId, Year, MonthDay, JyoCD, RaceNum, courseKey, GoingName, GradeCD, JyokenCD5, SyubetuCD,
                         KigoCD, JyuryoCD, Ryakusyo6);
            Set_PC_Marks(kWindowId, Year, MonthDay, JyoCD, RaceNum, courseKey, GoingName, GradeCD, JyokenCD5, SyubetuCD,
                         KigoCD, n);
        }
    }

    // Writing the marks back is optional. The hook reports into unwrittenMarks, which runShkTotals
    // hands back in its outcome.
    if (gShkTgtMrk && m_hooks.writeMarks)
        m_hooks.writeMarks(Year, MonthDay, JyoCD, RaceNum, text(lines[0], f.Kaiji), text(lines[0], f.Nichiji),
                           QStringLiteral("frShmain"), gShkYosoMode, &unwrittenMarks);

    // Only these four bet texts are checked. With any other text the result columns stay empty and
    // no counter moves.
    if (gShkBetType == u"単勝")
        Chk_Tansyo_Hit(Year, MonthDay, n, RaceNum, JyoCD);
    else if (gShkBetType == u"馬連")
        Chk_Umaren_Hit(Year, MonthDay, n, RaceNum, JyoCD);
    else if (gShkBetType == u"馬単")
        Chk_Umatan_Hit(Year, MonthDay, n, RaceNum, JyoCD);
    else if (gShkBetType == u"連複")
        Chk_Sanrenpuku_Hit(Year, MonthDay, n, RaceNum, JyoCD);
}

ShkRunOutcome runShkTotals(const ShkConditions& c, const ShkGridSet& grids, const ShkRunHooks& hooks)
{
    ShkRunOutcome out;
    // The globals of an earlier run are reset before anything is read.
    gShkCancel = false;
    gShkTgtMrk = c.TgtMrk;
    gShkBetType = c.BetType;
    gShkYosoMode = c.YosoMode;
    for (StringGridModel* g : grids.grid)
        emptyGrid(*g);
    gShkRaceRows.clear();
    gShkRowIdx = -1;

    ShkRun run(c, hooks);
    Load_CompIdx_Set();
    // The counters are zeroed after ShkRun is constructed and the index set is loaded, just before
    // the scan begins.
    gShkYosoCnt = gShkJikuCnt = gShkHitCnt = 0;
    gShkBuySum = gShkPaySum = gShkMaxPay = 0;
    try {
        run.Get_RA_Files(c.dtpFromDate.toString(QStringLiteral("yyyyMM")), c.dtpToDate.toString(QStringLiteral("yyyyMM")));
        // Each store file is read once for the whole run, each past run of a horse rated once.
        const StoreRunCache cache;
        const PastRowsMemo pastRows;
        for (const QString& path : std::as_const(gShkRAFiles)) {
            // The year is the last four characters of the file's folder. Files outside the year
            // range, or not ending in .sdt, are skipped.
            const int year = shkNumber(path.left(path.lastIndexOf(u'/')).right(4));
            if (year >= c.dtpFromDate.year() && year <= c.dtpToDate.year() && path.endsWith(QLatin1String(".sdt")))
                run.Scn_RA_File(path);
            // A cancel seen during a file ends the loop over files.
            if (gShkCancel)
                break;
        }
    } catch (const StoreError& e) {
        // The rows so far stay, as after a cancel.
        out.errorPath = e.path();
        out.errorText = e.message();
    }
    // Cancelled and failed runs still fill the grid and the tallies from the rows made so far.
    out.cancelled = gShkCancel;
    out.unwrittenMarks = run.unwrittenMarks;

    StringGridModel& races = grids[ShkGrid::Race];
    if (!gShkRaceRows.isEmpty()) {
        // Row 0 of the grid is the header, so race row r goes to grid row r + 1.
        races.setRowCount(int(gShkRaceRows.size()) + 1);
        for (int r = 0; r < gShkRaceRows.size(); ++r)
            for (int col = 0; col < kShkRaceCols; ++col)
                races.setCells(col, r + 1, gShkRaceRows[r][col]);
        gShkRaceRows.clear();
        Srt_Race_Order(races, true);
    }
    Rst_Sort_States();
    // Tallies and the race count are set only when the first data cell holds a date; a run without
    // rows leaves it empty through emptyGrid. raceCount counts the data rows below the header.
    if (!races.Cells(0, 1).isEmpty()) {
        fillShkTallies(grids, shkBetKind(gShkBetType));
        out.raceCount = races.RowCount() - 1;
    }
    return out;
}
