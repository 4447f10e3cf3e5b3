/*
 * Scans the stored runner lines for one jockey's or trainer's runs and turns each into a row of
 * display texts. Pick_RcList lists the .sdt files of every month folder from the start year to the
 * end year, reports their count, then passes each file to Add_RcList_Rows, which keeps the lines
 * that match the person code, a data kind, the date, racecourse and distance ranges and the
 * surface choices. rideRow reads the runner line's fields in place through the field positions
 * resolved once by seFields, and looks up the race line for field size, weather, going and the
 * race's HaronTimeL3. Set_RcList_Grid puts the rows into a grid and sorts them, and
 * Fill_RcList_Sum counts the places for the summary line. The hooks let the caller stop the scan,
 * and a stopped scan returns no rows.
 */
#include "details/ride_list.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/kako_grid.h"
#include "rating/track_values.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/race.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QByteArrayView>

namespace {

// An empty header with width -1 is what RcList_ColWidth hands on for that column; it also returns
// -1 for a column out of range.
struct RideColumn {
    const char16_t* header;
    int width;
};

// The jockey window's columns.
constexpr RideColumn kColumns[kRcColCount] = {
    {u"日付", 52}, {u"場名", 30}, {u"", -1},   {u"Ｒ", 18},     {u"レース名", 74}, {u"", -1},     {u"頭", 18},
    {u"馬", 18},   {u"人", 18},   {u"着", 18}, {u"馬名", 120},  {u"", -1},         {u"性齢", 30}, {u"斤", 22},
    {u"", -1},     {u"", -1},     {u"距離", 42}, {u"天", 18},   {u"状", 18},       {u"Time", 30}, {u"", -1},
    {u"着差", 28}, {u"前", 28},   {u"上3F", 52}, {u"位置", 42}, {u"体重", 47},     {u"調教師", 52}, {u"", -1},
};

// The trainer window's differences.
RideColumn trainerColumn(int col)
{
    if (col == kRcKisyu)
        return {u"騎手", 52};
    if (col == kRcChokyosi)
        return {u"", -1};
    return kColumns[col];
}

// The runner line's fields the list reads, resolved once.
struct SeFields {
    Field year, monthDay, jyoCD, raceNum, dataKubun, umaban, ninki, kakuteiJyuni, bamei, kettoNum, sexCD, futan,
        kisyuRyakusyo, kisyuCode, chokyosiRyakusyo, chokyosiCode, trackCD, kyori, ryakusyo6, syubetuCD, jyokenCD5,
        time, recordUpKubun, timeDiff, haronTimeL3, jyuni2c, jyuni3c, jyuni4c, baTaijyu, zogenFugo, zogenSa, iJyoCD;
};

// Each field is looked up by name in SE_Layout only on the first call, through a function-local
// static.
const SeFields& seFields()
{
    static const SeFields f = [] {
        const Layout& l = SE_Layout();
        const auto g = [&](const char* n) { return l.field(QLatin1String(n)); };
        return SeFields{g("Year"), g("MonthDay"), g("JyoCD"), g("RaceNum"), g("DataKubun"), g("Umaban"), g("Ninki"),
                        g("KakuteiJyuni"), g("Bamei"), g("KettoNum"), g("SexCD"), g("Futan"), g("KisyuRyakusyo"),
                        g("KisyuCode"), g("ChokyosiRyakusyo"), g("ChokyosiCode"), g("TrackCD"), g("Kyori"),
                        g("Ryakusyo6"), g("SyubetuCD"), g("JyokenCD5"), g("Time"), g("RecordUpKubun"), g("TimeDiff"),
                        g("HaronTimeL3"), g("Jyuni2c"), g("Jyuni3c"), g("Jyuni4c"), g("BaTaijyu"), g("ZogenFugo"),
                        g("ZogenSa"), g("IJyoCD")};
    }();
    return f;
}

// A field of a line in place, without bytes 0x20 and below at either end.
QByteArrayView raw(const char* line, const Field& f)
{
    const char* b = line + f.pos - 1;
    const char* e = b + f.width;
    while (b < e && uchar(*b) <= 0x20)
        ++b;
    while (e > b && uchar(e[-1]) <= 0x20)
        --e;
    return QByteArrayView(b, e - b);
}

// Anything that is not an integer in int range reads as 0, so a blank field counts as 0.
int rideNumber(QByteArrayView v)
{
    qint64 n = 0;
    return numfmt::tryParseInt(v.data(), v.size(), n) && n >= INT_MIN && n <= INT_MAX ? int(n) : 0;
}

QString fixed1(double v)
{
    return numfmt::formatFixed(v, 1);
}

// The cells of one run that passed the filter.
QStringList rideRow(const char* line, const QString& course)
{
    const SeFields& F = seFields();
    const auto t = [&](const Field& f) { return Cnv_SJIS_Uni(raw(line, f).toByteArray()); };
    const QString year = t(F.year), monthDay = t(F.monthDay), jyo = t(F.jyoCD), raceNum = t(F.raceNum);
    // "2024" and "0305" make "20240305", the text that the sorting and the race key build on.
    const QString date = year + monthDay;
    const QByteArray ra = Fnd_RA_Rec(year, monthDay, jyo, raceNum);
    const auto r = [&](const char* name) { return Get_RA_FieldA(ra, QLatin1String(name)).trimmed(); };

    QStringList c;
    c.reserve(kRcColCount);
    for (int i = 0; i < kRcColCount; ++i)
        c.append(QString());
    c[kRcDate] = date;
    c[kRcJyoName] = Cnv_JyoCD_Name(jyo);
    c[kRcJyoCD] = jyo;
    c[kRcRaceNum] = raceNum;
    c[kRcRaceName] = t(F.ryakusyo6);
    // When the short race name is blank, the name is built from the class codes and the date.
    if (c[kRcRaceName].isEmpty())
        c[kRcRaceName] = Cnv_Class_Kyu(t(F.syubetuCD), t(F.jyokenCD5), date);
    // The race key is read back as gOpnPopKey when the row is right-clicked.
    c[kRcRaceKey] = date + jyo + raceNum;
    c[6] = QString::fromLatin1(r("SyussoTosu"));
    c[7] = t(F.umaban);
    c[kRcNinki] = t(F.ninki);
    c[kRcBamei] = t(F.bamei);
    c[kRcKettoNum] = t(F.kettoNum);
    const QByteArrayView ketto = raw(line, F.kettoNum);
    // The first four characters of KettoNum are taken as a year and subtracted from the race year,
    // e.g. 2020 and a race in 2024 give an age of 4 after the sex name.
    const int born = rideNumber(ketto.first(qMin<qsizetype>(4, ketto.size())));
    c[12] = Cnv_SexCD_Name(t(F.sexCD)) + QString::number(rideNumber(raw(line, F.year)) - born);
    // The stored weight carried is in tenths, e.g. 575 gives 57.5.
    c[13] = numfmt::formatGeneral(rideNumber(raw(line, F.futan)) / 10.0);
    c[kRcKisyu] = t(F.kisyuRyakusyo);
    c[kRcKisyuCode] = t(F.kisyuCode);
    c[16] = course;
    QString tenko = Cnv_TenkoCD_Name(QString::fromLatin1(r("TenkoCD")));
    if (tenko == u"小雨")
        tenko = QStringLiteral("ｺｻ");
    else if (tenko == u"小雪")
        tenko = QStringLiteral("ｺﾕ");
    c[17] = tenko;
    // The going comes from the turf or the dirt field by the course's first character; any other
    // course shows "--".
    if (course.startsWith(u'芝'))
        c[18] = Cnv_BabaCD_Name(QString::fromLatin1(r("SibaBabaCD")));
    else if (course.startsWith(u'ダ'))
        c[18] = Cnv_BabaCD_Name(QString::fromLatin1(r("DirtBabaCD")));
    else
        c[18] = QStringLiteral("--");
    c[kRcTime] = t(F.time);
    const QByteArrayView record = raw(line, F.recordUpKubun);
    // This "*" is what Paint_RcList_Cell reads to draw the time in red.
    c[kRcRecord] = record == "1" || record == "2" ? QStringLiteral("*") : QString();
    c[21] = t(F.timeDiff);

    // Both stay "--.-" unless the runner's HaronTimeL3 is above 0; then 345 gives "34.5", and the
    // pace is Calc_PaceTime_Flat's result in tenths, shown the same way.
    QString pace = QStringLiteral("--.-"), l3 = pace;
    const QString haron = t(F.haronTimeL3);
    if (rideNumber(raw(line, F.haronTimeL3)) > 0) {
        l3 = fixed1(rideNumber(raw(line, F.haronTimeL3)) / 10.0);
        pace = fixed1(Calc_PaceTime_Flat(c[kRcTime], course, haron, 6) / 10.0);
    }
    const int raceL3 = numfmt::strToIntDef(r("HaronTimeL3"), 0);
    const QString raceL3Text = raceL3 > 0 ? fixed1(raceL3 / 10.0) : QStringLiteral("--.-");

    QString corners;
    // Three two-character positions joined, "00" shown as "**", e.g. "03", "03", "02" give
    // "030302".
    for (const Field* f : {&F.jyuni2c, &F.jyuni3c, &F.jyuni4c}) {
        const QString pos = t(*f);
        corners += pos == u"00" ? QStringLiteral("**") : pos;
    }
    c[24] = corners;

    const QString weight = t(F.baTaijyu);
    // A blank weight gives "---[--]"; a change of "999" shows as "**", else the sign and number,
    // e.g. "480" with "+" and "004" give "480[+4]".
    if (weight.isEmpty()) {
        c[25] = QStringLiteral("---[--]");
    } else {
        const QByteArrayView sa = raw(line, F.zogenSa);
        const QString change = sa == "999" ? QStringLiteral("**") : t(F.zogenFugo) + QString::number(rideNumber(sa));
        c[25] = weight + u'[' + change + u']';
    }

    // Marks of the abnormality code and what they blank out.
    const QByteArrayView ijyo = raw(line, F.iJyoCD);
    c[kRcJyuni] = t(F.kakuteiJyuni);
    const QString noTime = QStringLiteral("----"), noL3 = QStringLiteral("--.-");
    if (ijyo == "1" || ijyo == "2" || ijyo == "3") {
        c[kRcJyuni] = ijyo == "1" ? QStringLiteral("消") : QStringLiteral("除");
        c[kRcNinki] = QStringLiteral("--");
        c[kRcTime] = c[21] = noTime;
        pace = l3 = noL3;
        c[24] = QStringLiteral("------");
        if (ijyo == "1")
            c[25] = QStringLiteral("---[--]");
    } else if (ijyo == "4") {
        c[kRcJyuni] = QStringLiteral("止");
        c[kRcTime] = c[21] = noTime;
        pace = l3 = noL3;
    } else if (ijyo == "5") {
        c[kRcJyuni] = QStringLiteral("失");
    }
    if (c[kRcNinki] == u"00")
        c[kRcNinki] = QStringLiteral("--");
    if (c[21] == u"0000")
        c[21] = noTime;
    c[22] = pace;
    // The runner's time and the race's in brackets, e.g. "34.5(35.1)".
    c[23] = l3 + u'(' + raceL3Text + u')';
    c[kRcChokyosi] = t(F.chokyosiRyakusyo);
    c[kRcChokyosiCode] = t(F.chokyosiCode);
    return c;
}

} // namespace

// For "全場" or "全距離" the bounds keep RcListFilter's defaults; a name or distance that does not
// convert gives 0 for both bounds.
RcListFilter Mk_RcList_Filter(RcListPerson Person, const QString& Code, int FromDate, int ToDate, const QString& Crs,
                              const QString& Dist, bool Siba, bool Dart)
{
    RcListFilter f;
    f.person = Person;
    f.code = Code.trimmed();
    f.fromDate = FromDate;
    f.toDate = ToDate;
    if (Crs != u"全場")
        f.jyoLo = f.jyoHi = numfmt::strToIntDef(Cnv_Name_JyoCD(Crs), 0);
    if (Dist != u"全距離")
        f.distLo = f.distHi = numfmt::strToIntDef(Dist, 0);
    f.siba = Siba;
    f.dart = Dart;
    return f;
}

QString RcList_Header(RcListPerson Person, int Col)
{
    if (Col < 0 || Col >= kRcColCount)
        return QString();
    return QString::fromUtf16(Person == RcListPerson::Kisyu ? kColumns[Col].header : trainerColumn(Col).header);
}

int RcList_ColWidth(RcListPerson Person, int Col)
{
    if (Col < 0 || Col >= kRcColCount)
        return -1;
    return Person == RcListPerson::Kisyu ? kColumns[Col].width : trainerColumn(Col).width;
}

// Lines are read in steps of the layout's line length and are compared as raw bytes, so the code
// is converted to Shift-JIS first. goOn is asked before each line, and the result is false only
// when it said stop. A surface starting with neither "芝" nor "ダ" never passes, and with both boxes
// clear no line does.
bool Add_RcList_Rows(const QString& Path, const RcListFilter& Filter, QList<QStringList>& Rows,
                     const std::function<bool()>& goOn)
{
    const SeFields& F = seFields();
    const Field& person = Filter.person == RcListPerson::Kisyu ? F.kisyuCode : F.chokyosiCode;
    const QByteArray code = Cnv_Uni_SJIS(Filter.code);
    const int lineLen = SE_Layout().lineLen() - 2;
    const StoreFileView file(Path);
    bool live = true;
    forEachLine(file.data(), file.size(), lineLen + 2, [&](const char* p, qsizetype n) {
        if (goOn && !goOn())
            return live = false;
        // A torn line or one of another length is no runner line.
        if (n != lineLen || raw(p, person) != code)
            return true;
        const QByteArrayView kubun = raw(p, F.dataKubun);
        if (kubun != "6" && kubun != "7" && kubun != "A" && kubun != "B")
            return true;
        // Year "2024" and MonthDay "0305" give 20240305 to compare with the filter's yyyymmdd
        // bounds.
        const int date = rideNumber(raw(p, F.year)) * 10000 + rideNumber(raw(p, F.monthDay));
        const int jyo = rideNumber(raw(p, F.jyoCD));
        const int kyori = rideNumber(raw(p, F.kyori));
        if (date < Filter.fromDate || date > Filter.toDate || jyo < Filter.jyoLo || jyo > Filter.jyoHi ||
            kyori < Filter.distLo || kyori > Filter.distHi)
            return true;
        const QString course = Cnv_TrackCD_Short(QString::fromLatin1(raw(p, F.trackCD).toByteArray()),
                                                 Cnv_SJIS_Uni(raw(p, F.kyori).toByteArray()));
        if (!(course.startsWith(u'芝') && Filter.siba) && !(course.startsWith(u'ダ') && Filter.dart))
            return true;
        Rows.append(rideRow(p, course));
        return true;
    });
    return live;
}

RcListScan Pick_RcList(const RcListFilter& Filter, const RcListHooks& Hooks)
{
    RcListScan scan;
    const auto goOn = [&] { return !Hooks.goOn || Hooks.goOn(); };
    // Counting pass: every month of every year, for the progress maximum.
    QList<QStringList> months;
    // All twelve months of each year are listed, even those outside the date range, e.g.
    // 2023-12-01 to 2024-01-31 lists 24 folders; lines outside the range are dropped later by
    // date.
    for (int y = Filter.fromDate / 10000; y <= Filter.toDate / 10000; ++y) {
        for (int m = 1; m <= 12; ++m) {
            QStringList files;
            Get_FileList(gDataDir + QStringLiteral("SE/%1/%2/").arg(numfmt::zeroPad(y, 4), numfmt::zeroPad(m, 2)),
                         files, QStringLiteral("*.sdt"), false);
            scan.files += int(files.size());
            months.append(files);
        }
    }
    if (Hooks.setFileCount)
        Hooks.setFileCount(scan.files);
    // The race lines of the runs found are read once per month file.
    const StoreRunCache races;
    for (const QStringList& files : std::as_const(months)) {
        // goOn is checked before each month, before each file and, through Add_RcList_Rows, before
        // each line.
        scan.stopped = !goOn();
        for (qsizetype i = 0; !scan.stopped && i < files.size(); ++i) {
            if (Hooks.fileRead)
                Hooks.fileRead();
            scan.stopped = !goOn() || !Add_RcList_Rows(files[i], Filter, scan.rows, Hooks.goOn);
        }
        if (scan.stopped) {
            // Rows found before a stop are dropped, so a partial list never reaches the grid.
            scan.rows.clear();
            break;
        }
    }
    return scan;
}

// Setting 1 row first drops the old rows, and at least one data row is kept so the fixed header
// row stays valid with no results.
QString Set_RcList_Grid(StringGridModel& Grid, const RcListScan& Scan)
{
    Grid.setColCount(kRcColCount);
    Grid.setRowCount(1);
    Grid.setRowCount(qMax<qsizetype>(Scan.rows.size(), 1) + 1);
    Grid.setFixedRows(1);
    for (qsizetype i = 0; i < Scan.rows.size(); ++i)
        for (int c = 0; c < kRcColCount; ++c)
            Grid.setCells(c, int(i) + 1, Scan.rows[i][c]);
    if (Scan.stopped)
        return QStringLiteral("--");
    // The sorts run by race number, then racecourse, then date; if Srt_Grid_Desc keeps the order
    // of equal keys, date decides first and the others break ties.
    Srt_Grid_Desc(Grid, kRcRaceNum, true);
    Srt_Grid_Desc(Grid, kRcJyoCD, true);
    Srt_Grid_Desc(Grid, kRcDate, true);
    return QString::number(Scan.rows.size());
}

// Blank or non-numeric marks, such as the empty row, are skipped like "除" and "消". For example 2
// wins, 1 second and 5 others give 8 runs, win rate 0.250 and both the top-two and top-three rates
// 0.375; with no runs every label shows asterisks.
RcListSum Fill_RcList_Sum(const StringGridModel& Grid)
{
    int n[3] = {}, out = 0, runs = 0;
    for (int r = 1; r < Grid.RowCount(); ++r) {
        const QString mark = Grid.Cells(kRcJyuni, r).trimmed();
        const bool fault = mark == u"止" || mark == u"失";
        const int place = numfmt::strToIntDef(mark, 0);
        if (mark == u"除" || mark == u"消" || (!fault && place == 0))
            continue;
        ++runs;
        if (!fault && place >= 1 && place <= 3)
            ++n[place - 1];
        else
            ++out;
    }
    RcListSum s;
    if (runs == 0) {
        s.c1 = s.c2 = s.c3 = QStringLiteral("***");
        s.gai = s.sum = QStringLiteral("****");
        s.sho = s.ren = s.san = QStringLiteral("*.***");
        return s;
    }
    const auto rate = [&](int k) { return numfmt::formatFixed(double(float(k) / float(runs)), 3); };
    s.c1 = QString::number(n[0]);
    s.c2 = QString::number(n[1]);
    s.c3 = QString::number(n[2]);
    s.gai = QString::number(out);
    s.sum = QString::number(runs);
    s.sho = rate(n[0]);
    s.ren = rate(n[0] + n[1]);
    s.san = rate(n[0] + n[1] + n[2]);
    return s;
}

QStringList RcList_Popup_Captions(const StringGridModel& Grid, int Row)
{
    const auto cell = [&](int c) { return Grid.Cells(c, Row).trimmed(); };
    // Builds a label like "20240305.中山11R.name" from the row's cells for both menu captions.
    const QString label = cell(kRcDate) + u'.' + cell(kRcJyoName) + cell(kRcRaceNum) + u'R' + u'.' + cell(kRcRaceName);
    return {Popup_VTR_Caption(label), Popup_OpnShu_Caption(label)};
}
