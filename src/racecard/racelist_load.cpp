/*
 * Builds one day's race list from stored fixed-width files. Race lines of the JRA and local files
 * become grid rows, which are then sorted, given WIN5 marks, summarised into a weather and going
 * caption, and marked for runner changes from per-course runner files. Special-registration lines
 * become a second sorted row set. Every row helper writes by fixed column index, so raceRow,
 * markWin5, setChangeMarks, tenBabaCaption and the painting code share one column layout. The
 * button helpers read that same layout back from a StringGridModel, skipping header row 0.
 */
#include "racecard/racelist_load.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/text_helpers.h"
#include "store/toku.h"
#include "store/win5.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kStar = QStringLiteral("＊");
const QString kDash = QStringLiteral("－");
const QString kTurf = QStringLiteral("芝");
const QString kDirt = QStringLiteral("ダ");
const QString kNoGoing = QStringLiteral("**");

// The trimmed text of a field of a stored line.
QString fieldText(const QByteArray& line, const Field& f)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(cutField(line, f)));
}

int listNumber(const QString& s)
{
    return numfmt::strToIntDef(s, 0);
}

// "hhmm" as "hh:mm"; "00:00" (no post time) as "--:--".
QString postTime(const QString& hhmm)
{
    // Assumes a four-character hhmm: "1535" gives "15:35", while "0000" becomes "00:00" and so
    // "--:--".
    const QString t = hhmm.left(2) + u':' + hhmm.mid(2, 2);
    return t == u"00:00" ? QStringLiteral("--:--") : t;
}

// Calls fn(line) for each line of the day (Year + MonthDay) whose DataKubun is not "0".
template <class Fn>
void forEachDayLine(const QString& path, const Layout& l, const QByteArray& day, Fn&& fn)
{
    static const QByteArray deleted("0");
    const KeyFields dayKey = fieldsOf(l, {"Year", "MonthDay"});
    const KeyFields kubun = fieldsOf(l, {"DataKubun"});
    const StoreFileView file(path);
    // The file is walked in fixed-length records, and the callback always returns true, so the
    // walk never stops early. Each line is wrapped with fromRawData, which does not copy, so fn
    // must not keep the array past the call.
    forEachLine(file.data(), file.size(), l.lineLen(), [&](const char* p, qsizetype n) {
        if (keyEquals(p, n, dayKey, day) && !keyEquals(p, n, kubun, deleted))
            fn(QByteArray::fromRawData(p, n));
        return true;
    });
}

// Rows by racecourse code (column 2), then race number (column 3), both as text; rows with equal
// keys keep their order.
void sortRows(QList<QStringList>& rows)
{
    // The comparison is between strings, so it orders correctly only while codes and race numbers
    // are zero-padded to equal width, e.g. "05" before "10".
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        if (a[2] != b[2])
            return a[2] < b[2];
        return a[3] < b[3];
    });
}

struct RaFields {
    Field DataKubun, JyoCD, RaceNum, HassoTime, HassoTimeBefore, Ryakusyo10, GradeCD, SyubetuCD, JyokenCD5, TrackCD,
        Kyori, TrackCDBefore, KyoriBefore, TenkoCD, SibaBabaCD, DirtBabaCD, TorokuTosu, SyussoTosu;
};

const RaFields& ra()
{
    // Field lookups by name run once, on first use, and every later row reuses the cached
    // positions.
    static const RaFields f = [] {
        const Layout& l = RA_Layout();
        auto g = [&](const char* n) { return l.field(QString::fromLatin1(n)); };
        return RaFields{g("DataKubun"),     g("JyoCD"),      g("RaceNum"),     g("HassoTime"),  g("HassoTimeBefore"),
                        g("Ryakusyo10"),    g("GradeCD"),    g("SyubetuCD"),   g("JyokenCD5"),  g("TrackCD"),
                        g("Kyori"),         g("TrackCDBefore"), g("KyoriBefore"), g("TenkoCD"), g("SibaBabaCD"),
                        g("DirtBabaCD"),    g("TorokuTosu"), g("SyussoTosu")};
    }();
    return f;
}

// One row of the race grid from a race line of the date.
QStringList raceRow(const QByteArray& line, const QString& date)
{
    const RaFields& f = ra();
    auto t = [&](const Field& fd) { return fieldText(line, fd); };
    // The row starts with kRcListCols empty cells; columns 12-14 stay empty here and are filled
    // later by markWin5 and setChangeMarks.
    QStringList row(kRcListCols);
    const QString status = t(f.DataKubun);
    const QString jyo = t(f.JyoCD);
    row[0] = status;
    row[1] = Cnv_JyoCD_Name(jyo);
    row[2] = jyo;
    row[3] = t(f.RaceNum);
    row[4] = postTime(t(f.HassoTime));
    row[5] = postTime(t(f.HassoTimeBefore));
    // For status "9" the post time moves to column 5, and column 4 shows 中止, which
    // RcList_Cell_Style centres.
    if (status == u"9") {
        row[5] = row[4];
        row[4] = QStringLiteral("中止");
    }

    const QString ryakusyo10 = t(f.Ryakusyo10);
    const QString syubetu = t(f.SyubetuCD), joken = t(f.JyokenCD5), grade = t(f.GradeCD);
    QString gradeShort = Cnv_GradeCD_Short(syubetu, joken, grade, ryakusyo10, date);
    // Condition code "999" with grade "L" always shows just "L", whatever Cnv_GradeCD_Short
    // returned.
    if (joken == u"999" && grade == u"L")
        gradeShort = QStringLiteral("L");
    // Without a short name the class text comes from Cnv_Class_Manka; otherwise the grade goes in
    // brackets, e.g. name X with short grade G3 gives "X(G3)".
    if (ryakusyo10.isEmpty())
        row[6] = Cnv_Class_Manka(syubetu, joken, date);
    else if (!gradeShort.isEmpty())
        row[6] = ryakusyo10 + u'(' + gradeShort + u')';
    else
        row[6] = ryakusyo10;

    row[7] = Cnv_TrackCD_Short(t(f.TrackCD), t(f.Kyori));
    row[8] = Cnv_TrackCD_Short(t(f.TrackCDBefore), t(f.KyoriBefore));
    const QString turf = Cnv_BabaCD_Name(t(f.SibaBabaCD));
    const QString dirt = Cnv_BabaCD_Name(t(f.DirtBabaCD));
    // The first character of the track text in column 7 decides which going goes into column 9.
    const QString surface = row[7].left(1);
    if (surface == kTurf)
        row[9] = turf;
    else if (surface == kDirt)
        row[9] = dirt;
    else // obstacle races: the turf going when there is one
        row[9] = turf != kNoGoing ? turf : dirt;
    row[10] = Cnv_TenkoCD_Name(t(f.TenkoCD));
    const int syusso = listNumber(t(f.SyussoTosu));
    // The starter count wins; when it is 0 or not a number, the registered count is shown instead.
    row[11] = QString::number(syusso != 0 ? syusso : listNumber(t(f.TorokuTosu)));
    return row;
}

// Marks the races of the day's WIN5: "＊", or "－" when that WIN5 is cancelled. True when a "＊"
// was written.
bool markWin5(QList<QStringList>& rows, const QString& Year, const QString& MonthDay)
{
    // Without a WIN5 line for the day, the rows stay unmarked and the result is false.
    const QByteArray wf = Fnd_WF_Rec(Year, MonthDay);
    if (wf.isEmpty())
        return false;
    // The status is trimmed before the test; only an exact "9" gives the dash.
    const QString mark = Trm_Ansi_Both(Get_WF_FieldA(wf, QStringLiteral("DataKubun"), 0, QString())) != "9" ? kStar
                                                                                                           : kDash;
    bool starred = false;
    // Each of the five entries gives a key from its first two characters and its characters 7-8,
    // which is compared with columns 2 and 3 joined. For example, entry "05xxxx11" matches the row
    // with code "05" and race "11".
    for (int i = 0; i < 5; ++i) {
        const QString entry = Cnv_SJIS_Uni(Get_WF_FieldA(wf, QStringLiteral("RaceInfo"), i, QString()));
        const QString key = entry.left(2) + entry.mid(6, 2);
        for (QStringList& row : rows)
            if (row[2] + row[3] == key) {
                row[12] = mark;
                // A dash never sets the result, so a cancelled WIN5 leaves the WIN5 button off.
                starred = starred || mark == kStar;
            }
    }
    return starred;
}

// Columns 13 (a runner scratched or excluded) and 14 (a jockey changed) from the day's runner
// files of the first six JRA racecourses of the list.
void setChangeMarks(QList<QStringList>& rows, const QString& Year, const QString& MonthDay)
{
    const Layout& l = SE_Layout();
    // These fields are static, so they are resolved from the layout only on the first call.
    static const Field jyoF = l.field(QStringLiteral("JyoCD")), raceF = l.field(QStringLiteral("RaceNum")),
                       ijyoF = l.field(QStringLiteral("IJyoCD")), oddsF = l.field(QStringLiteral("Odds")),
                       kisyuF = l.field(QStringLiteral("KisyuCodeBefore"));
    QStringList codes;
    QHash<QString, int> firstRow; // JyoCD + RaceNum → row
    // Distinct JRA codes are collected in row order. For each course and race key, only the index
    // of its first row is kept, so later duplicate rows never get marks.
    for (int r = 0; r < rows.size(); ++r) {
        const QString& code = rows[r][2];
        const int c = listNumber(code);
        if (c >= 1 && c <= 10 && !codes.contains(code))
            codes.append(code);
        if (const QString key = rows[r][2] + rows[r][3]; !firstRow.contains(key))
            firstRow.insert(key, r);
    }

    // Only the first six distinct codes are read, and the races of any further racecourse get no
    // change marks; mid copes with fewer than six.
    for (const QString& code : codes.mid(0, 6)) {
        const StoreFileView file(Mk_SE_Path(Year, MonthDay, code));
        forEachLine(file.data(), file.size(), l.lineLen(), [&](const char* p, qsizetype n) {
            const QByteArray line = QByteArray::fromRawData(p, n);
            // A line counts when its IJyoCD is 1-3, its KisyuCodeBefore parses above 0, or its
            // odds are "----" or "****"; all other lines are skipped.
            const int c = numfmt::strToIntDef(Trm_Ansi_Both(cutField(line, ijyoF)), 0);
            const int j = numfmt::strToIntDef(Trm_Ansi_Both(cutField(line, kisyuF)), 0);
            const QByteArray odds = Trm_Ansi_Both(cutField(line, oddsF));
            const bool noOdds = odds == "----" || odds == "****";
            if (!((c >= 1 && c <= 3) || j >= 1 || noOdds))
                return true;
            const auto it = firstRow.constFind(fieldText(line, jyoF) + fieldText(line, raceF));
            // Runner lines of races that are not in the list are ignored.
            if (it == firstRow.cend())
                return true;
            QStringList& row = rows[*it];
            // Column 13 comes from IJyoCD or missing odds, and column 14 from the earlier jockey
            // code; one line can set both.
            if (c > 0 || noOdds)
                row[13] = kStar;
            if (j > 0)
                row[14] = kStar;
            return true;
        });
    }
}

// Weather and going of one JRA racecourse for the caption.
struct TENBABA {
    QString Crsid, Tenko, SibaBaba, DirtBaba;
};

QString tenBabaCaption(const QList<QStringList>& rows)
{
    // Slots are indexed directly by code 1-10, and slot 0 is unused. Later rows of the same course
    // overwrite earlier ones, so the last race gives the weather and the last race on each surface
    // gives its going.
    TENBABA entries[11];
    for (const QStringList& row : rows) {
        const int code = listNumber(row[2]);
        if (code < 1 || code > 10)
            continue;
        TENBABA& e = entries[code];
        e.Crsid = row[2];
        e.Tenko = row[10];
        const QString surface = row[7].left(1);
        if (surface == kTurf)
            e.SibaBaba = row[9];
        else if (surface == kDirt)
            e.DirtBaba = row[9];
    }
    // An empty value and "**" both count as unknown.
    auto known = [](const QString& s) { return !s.isEmpty() && s != kNoGoing; };
    QString text;
    // Courses appear in code order, and each needs known weather and at least one known going.
    // Weather 晴 with turf 良 and no dirt gives the course name followed by "[晴]芝良".
    for (int code = 1; code <= 10; ++code) {
        const TENBABA& e = entries[code];
        if (!known(e.Tenko))
            continue;
        QString part;
        if (known(e.SibaBaba))
            part += kTurf + e.SibaBaba + u' ';
        if (known(e.DirtBaba))
            part += kDirt + e.DirtBaba;
        // Trimming removes the space left behind when only the turf going is known.
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(" / ");
        text += Cnv_JyoCD_Name(e.Crsid) + u'[' + e.Tenko + u']' + part;
    }
    return text.isEmpty() ? QStringLiteral("レース一覧") : QStringLiteral("レース一覧 - ") + text;
}

// One row of the special-registration grid.
QStringList listTokuRow(const QByteArray& line, const QString& date)
{
    const Layout& l = TK_Layout();
    auto t = [&](const char* name) { return fieldText(line, l.field(QString::fromLatin1(name))); };
    QStringList row(kTkListCols);
    const QString jyo = t("JyoCD");
    row[0] = t("DataKubun");
    row[1] = Cnv_JyoCD_Name(jyo);
    row[2] = jyo;
    row[3] = t("RaceNum");
    const QString joken = t("JyokenCD5"), grade = t("GradeCD"), ryakusyo10 = t("Ryakusyo10");
    // Splitting the encoded bytes rather than characters keeps the cut at the padded byte width
    // when the label mixes half- and full-width characters.
    const QString label = Cnv_Class_Padded(t("SyubetuCD"), joken, grade, date);
    // The age part is the label's first six bytes.
    const QByteArray bytes = Cnv_Uni_SJIS(label);
    row[5] = Cnv_SJIS_Uni(Trm_Ansi_Both(bytes.left(6)));
    row[6] = Cnv_SJIS_Uni(Trm_Ansi_Both(bytes.mid(6)));
    const QString gradeName = Cnv_GradeCD_Name(joken, grade, ryakusyo10);
    // Unlike raceRow, this uses the long grade name, and it leaves out a grade named "OPEN".
    if (ryakusyo10.isEmpty())
        row[4] = label;
    else if (!gradeName.isEmpty() && gradeName != u"OPEN")
        row[4] = ryakusyo10 + u'(' + gradeName + u')';
    else
        row[4] = ryakusyo10;
    row[7] = Cnv_JyuryoCD_Name(t("JyuryoCD"));
    row[8] = Cnv_TrackCD_Short(t("TrackCD"), t("Kyori"));
    // A registered count that is not a number shows as "0".
    row[9] = QString::number(listNumber(t("TorokuTosu")));
    return row;
}

// Data rows 1.. whose column 0 as an integer lies in [lo, hi].
bool someStatus(const StringGridModel& Grid, int lo, int hi)
{
    // Row 0 is the header. A status that is not a number reads as 0, so it never falls in either
    // range used here, since both start at 2.
    for (int r = 1; r < Grid.RowCount(); ++r) {
        const int k = numfmt::strToIntDef(Grid.Cells(0, r).trimmed(), 0);
        if (k >= lo && k <= hi)
            return true;
    }
    return false;
}

bool listsRaces(const StringGridModel& Grid)
{
    // The grid lists races when row 1 exists and its status cell is not blank.
    return Grid.RowCount() > 1 && !Grid.Cells(0, 1).trimmed().isEmpty();
}

} // namespace

RaceListDay Load_RaceList_Day(const QString& Date, const QString& dtflg)
{
    RaceListDay day;
    day.dtflg = dtflg;
    const QString Year = Date.left(4), MonthDay = Date.mid(4, 4);
    // Year and MonthDay are joined into the key that is compared with each line's date fields.
    const QByteArray dayKey = joinKey({Year, MonthDay});

    // Races: the JRA file, then the local file; any code of a group names its file.
    int live = 0, cancelled = 0;
    for (const QString& groupCode : {QStringLiteral("01"), QStringLiteral("30")}) {
        forEachDayLine(Mk_RA_Path(Year, MonthDay, groupCode), RA_Layout(), dayKey, [&](const QByteArray& line) {
            QStringList row = raceRow(line, Date);
            const int k = listNumber(row[0]);
            // Statuses 2-6 count as live and 9 as cancelled, for the live-day flag below.
            if (k >= 2 && k <= 6)
                ++live;
            else if (k == 9)
                ++cancelled;
            day.races.append(std::move(row));
        });
    }
    if (!day.races.isEmpty()) {
        // With 3 live and 2 cancelled races, 5 > 4 and live > 0 give "TRUE"; with 0 live and 12
        // cancelled the flag is empty. A day without races keeps the dtflg that was passed in.
        day.dtflg = live > 0 && live + cancelled > 4 ? QStringLiteral("TRUE") : QString();
        sortRows(day.races);
        // win5 is true only when a star was written, that is when some listed race belongs to a
        // WIN5 that is not cancelled.
        day.win5 = markWin5(day.races, Year, MonthDay);
    }

    forEachDayLine(Mk_TK_Path(Year, MonthDay), TK_Layout(), dayKey,
                   [&](const QByteArray& line) { day.toku.append(listTokuRow(line, Date)); });
    sortRows(day.toku);

    // The caption reads only columns 2, 7, 9 and 10, so building it before setChangeMarks, which
    // writes columns 13 and 14, does not change it.
    day.caption = tenBabaCaption(day.races);
    setChangeMarks(day.races, Year, MonthDay);
    return day;
}

bool Chk_Live_Race(const StringGridModel& Grid)
{
    return someStatus(Grid, 2, 6);
}

bool Chk_Mark_Race(const StringGridModel& Grid)
{
    return someStatus(Grid, 2, 7);
}

bool Chk_Win5_Race(const StringGridModel& Grid)
{
    // Column 12 is compared exactly with the full-width star, so a dash does not count.
    for (int r = 1; r < Grid.RowCount(); ++r)
        if (Grid.Cells(12, r) == kStar)
            return true;
    return false;
}

RcSelButtons RcSel_Reload_Buttons(const StringGridModel& Grid, bool TokuPage, const QString& dtflg, bool win5,
                                  bool ReadOnly, RcSelButtons Current)
{
    RcSelButtons b;
    // The special-registration page turns every button off, whatever the grid holds.
    if (TokuPage)
        return b;
    if (!listsRaces(Grid))
        return b;
    b.dataGet = ReadOnly ? Current.dataGet : !dtflg.isEmpty();
    b.tgMark = Chk_Mark_Race(Grid);
    // WIN5 follows the loader's flag rather than re-reading column 12, unlike RcSel_Page_Buttons.
    b.win5 = win5;
    return b;
}

RcSelButtons RcSel_Page_Buttons(const StringGridModel& Grid, bool RacePage)
{
    RcSelButtons b;
    if (!RacePage || !listsRaces(Grid))
        return b;
    // Here the fetch button follows statuses 2-6 in the grid, not dtflg.
    b.dataGet = Chk_Live_Race(Grid);
    b.tgMark = Chk_Mark_Race(Grid);
    b.win5 = Chk_Win5_Race(Grid);
    return b;
}
