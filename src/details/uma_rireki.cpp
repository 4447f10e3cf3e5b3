/*
 * Builds the rows of the horse window's race history. Mk_Race_Rireki walks the horse's race index
 * ten characters at a time, finds the horse's runner line in the SE file each entry names, and
 * passes it with the race line to Get_Rireki_Run, which copies the fields a row reads and derives
 * the track-distance text and the going. Mk_Rireki_Row fills the 25 cells from that run, takes
 * pace, last three furlongs and both indices from Calc_Rireki_Idx through IndexFormulas, then lets
 * setStatus overwrite cells for IJyoCD codes 1 to 5. Each listed row is also counted into the
 * statistics with Add_Chaku_Cnt.
 */
#include "details/uma_rireki.h"

#include "platform/numfmt.h"
#include "rating/globals.h"
#include "rating/index_formulas.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/horseindex.h"
#include "store/horsemaster.h"
#include "store/marks.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

namespace {

// Blank or malformed fields read as 0, so later comparisons such as JyoCD > 10 treat them as zero.
int num(const QString& s)
{
    return numfmt::strToIntDef(s, 0);
}

// A text that reads as an integer.
bool isNumber(const QString& s)
{
    int n = 0;
    return numfmt::tryParseInt(s, n);
}

// A time in tenths of a second as seconds with one decimal.
QString tenths(double t)
{
    // Example: 355 gives "35.5".
    return numfmt::formatFixed(t / 10.0, 1);
}

// A last-three-furlong time (tenths) when it is a number of 1 or more, else "--.-".
QString l3fText(const QString& l3)
{
    int n = 0;
    // Example: "345" gives "34.5"; "0", "" or text that is not a number gives "--.-".
    return numfmt::tryParseInt(l3, n) && n >= 1 ? tenths(n) : QStringLiteral("--.-");
}

// An early pace in tenths; "--.-" for the marker of a course too short for the formula.
QString paceText(int pace)
{
    // Example: -160 gives "--.-", while -50 still prints as "-5.0".
    return pace <= -150 ? QStringLiteral("--.-") : tenths(pace);
}

QString pad3(const QString& s)
{
    // Left-pads to three characters, so " 72" lines up with "105"; longer text is left as it is.
    return s.rightJustified(3, u' ');
}

} // namespace

const QStringList& Rireki_Headers()
{
    // The order must match the RirekiCol enum; the empty texts are the hidden columns 5, 23 and
    // 24.
    static const QStringList h = {
        QStringLiteral(" 日付"), QStringLiteral("場名"), QStringLiteral("Ｒ"), QStringLiteral("天"),
        QStringLiteral(" レース名"), QString(), QStringLiteral("頭"), QStringLiteral("馬"), QStringLiteral("人"),
        QStringLiteral("着"), QStringLiteral(" 騎手"), QStringLiteral(" 距離"), QStringLiteral("状"),
        QStringLiteral("Time"), QStringLiteral("着差"), QStringLiteral("斤"), QStringLiteral("前"),
        QStringLiteral(" 上3F"), QStringLiteral(" 位置"), QStringLiteral("体重"), QStringLiteral("幅"),
        QStringLiteral("RW"), QStringLiteral("LS"), QString(), QString()};
    return h;
}

const QList<int>& Rireki_Widths()
{
    // Positions of -1 fall on columns 5, 23 and 24, the hidden key columns.
    static const QList<int> w = {60, 33, 18, 20, 135, -1, 18, 18, 18, 18, 60, 45, 18,
                                 35, 33, 26, 28, 59, 48, 30, 25, 28, 28, -1, -1};
    return w;
}

RirekiRun Get_Rireki_Run(const QString& yyyymmdd, const QByteArray& se, const QByteArray& ra)
{
    RirekiRun r;
    r.yyyymmdd = yyyymmdd;
    // S reads the runner line and R the race line by field name; the race's HaronTimeL3 goes to
    // RaceHaronTimeL3 so it does not collide with the runner's own.
    const auto S = [&](const char* f) { return lineField(se, Get_SE_FieldA, f); };
    const auto R = [&](const char* f) { return lineField(ra, Get_RA_FieldA, f); };
    r.Year = S("Year");
    r.MonthDay = S("MonthDay");
    r.DataKubun = S("DataKubun");
    r.IJyoCD = S("IJyoCD");
    r.JyoCD = S("JyoCD");
    r.RaceNum = S("RaceNum");
    r.Umaban = S("Umaban");
    r.KakuteiJyuni = S("KakuteiJyuni");
    r.NyusenJyuni = S("NyusenJyuni");
    r.Ninki = S("Ninki");
    r.KisyuRyakusyo = S("KisyuRyakusyo");
    r.KisyuCode = S("KisyuCode");
    r.KigoCD = S("KigoCD");
    r.RecordUpKubun = S("RecordUpKubun");
    r.Time = S("Time");
    r.TimeDiff = S("TimeDiff");
    r.Futan = S("Futan");
    r.BaTaijyu = S("BaTaijyu");
    r.ZogenFugo = S("ZogenFugo");
    r.ZogenSa = S("ZogenSa");
    r.Jyuni2c = S("Jyuni2c");
    r.Jyuni3c = S("Jyuni3c");
    r.Jyuni4c = S("Jyuni4c");
    r.HaronTimeL3 = S("HaronTimeL3");
    r.SyussoTosu = R("SyussoTosu");
    r.TenkoCD = R("TenkoCD");
    r.GradeCD = R("GradeCD");
    r.Ryakusyo6 = R("Ryakusyo6");
    r.Ryakusyo10 = R("Ryakusyo10");
    r.SyubetuCD = R("SyubetuCD");
    r.JyokenCD5 = R("JyokenCD5");
    r.SibaBabaCD = R("SibaBabaCD");
    r.DirtBabaCD = R("DirtBabaCD");
    r.RaceHaronTimeL3 = R("HaronTimeL3");
    r.Kyori = R("Kyori");
    r.TrackCD = R("TrackCD");
    r.trackDist = Cnv_TrackCD_Short(r.TrackCD, r.Kyori);
    // An empty trackDist gives a null QChar, which matches no surface and ends in "--".
    const QChar surface = r.trackDist.isEmpty() ? QChar() : r.trackDist.at(0);
    // Turf, and obstacle races on any track other than TrackCD "52", take the turf going; dirt,
    // and obstacle on "52", take the dirt going.
    if (surface == u'芝' || (surface == u'障' && r.TrackCD != u"52"))
        r.going = Cnv_BabaCD_Name(r.SibaBabaCD);
    else if (surface == u'ダ' || surface == u'障')
        r.going = Cnv_BabaCD_Name(r.DirtBabaCD);
    else
        r.going = QStringLiteral("--");
    return r;
}

QString Get_Rireki_RaceName(const RirekiRun& r)
{
    QString name;
    QString grade;
    // Without a short name the class text stands in and the grade stays empty, so only the JyoCD >
    // 10 branch below can add one.
    if (Trm_SJIS_Both(r.Ryakusyo6).isEmpty()) {
        name = Cnv_Class_Kyu(r.SyubetuCD, r.JyokenCD5, r.yyyymmdd);
    } else {
        name = r.Ryakusyo6;
        grade = Cnv_GradeCD_Short(r.SyubetuCD, r.JyokenCD5, r.GradeCD, r.Ryakusyo10, r.yyyymmdd);
        // JyokenCD5 "999" with GradeCD "L" forces "L" over whatever Cnv_GradeCD_Short returned.
        if (r.JyokenCD5 == u"999" && r.GradeCD == u"L")
            grade = QStringLiteral("L");
    }
    // Full-width brackets are turned half-width first so one indexOf finds either. Example:
    // "東京大賞典（大井）" with GradeCD "A" in 2012 gives "東京大賞典 [G1]"; in 2010 it gives "東京大賞典 [Jpn1]".
    if (num(r.JyoCD) > 10 && grade.isEmpty()) {
        QString cut = Trm_SJIS_Both(Rep_SJIS_All(r.Ryakusyo6, QStringLiteral("（"), QStringLiteral("(")));
        if (const qsizetype p = cut.indexOf(u'('); p >= 0)
            cut = Trm_SJIS_Both(cut.left(p));
        if (r.GradeCD == u"A")
            grade = cut == u"東京大賞典" && num(r.yyyymmdd.left(4)) >= 2011 ? QStringLiteral("G1")
                                                                             : QStringLiteral("Jpn1");
        else if (r.GradeCD == u"B")
            grade = QStringLiteral("Jpn2");
        else if (r.GradeCD == u"C")
            grade = QStringLiteral("Jpn3");
        else if (r.GradeCD == u"D")
            grade = QStringLiteral("重賞");
        // When the cut text is empty, the name keeps its earlier value, which may be the class
        // text.
        if (!cut.isEmpty())
            name = cut;
    }
    return grade.isEmpty() ? name : name + QStringLiteral(" [") + grade + u']';
}

RirekiIdx Calc_Rireki_Idx(IndexFormulas& f, const RirekiRun& r)
{
    RirekiIdx x;
    int l3 = 0;
    // Only a runner L3F of 1 or more fills pace and l3f; otherwise both keep their "--.-"
    // defaults.
    const bool hasL3 = numfmt::tryParseInt(r.HaronTimeL3, l3) && l3 >= 1;
    // Used by the central and the local flat branches; the obstacle branch calls the obstacle pace
    // formula instead.
    const auto flatTimes = [&] {
        x.l3f = tenths(l3);
        x.pace = paceText(f.Calc_PaceTime_Flat(r.Time, r.trackDist, r.HaronTimeL3, 6));
    };
    const auto cls = [&] {
        return f.Calc_RwIdx_Cls(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.trackDist, r.Time, r.NyusenJyuni,
                                r.TimeDiff, r.Futan, r.TrackCD, r.SyubetuCD, r.JyokenCD5, r.GradeCD, r.KigoCD,
                                r.Ryakusyo6);
    };
    const auto chi = [&] {
        return f.Calc_RwIdx_Chi(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.Time, r.trackDist, r.Futan, r.SyubetuCD,
                                r.JyokenCD5, r.GradeCD, r.KigoCD, r.Ryakusyo6);
    };
    const int j = num(r.JyoCD);

    // A time of "0000" gets "**" for RW and leaves pace, l3f and LS at their defaults.
    if (r.Time == u"0000") {
        x.rw = QStringLiteral("**");
    } else if (r.trackDist.startsWith(u'障')) {
        x.rw = pad3(f.Calc_RwIdx_Sho(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.Time, r.trackDist, r.Futan,
                                     r.SyubetuCD, r.JyokenCD5, r.GradeCD, r.KigoCD, r.Ryakusyo6));
        if (hasL3) {
            x.l3f = tenths(l3);
            x.pace = paceText(f.Calc_PaceTime_Sho(r.Time, r.trackDist, r.HaronTimeL3, 6));
        }
    } else if (r.DataKubun == u"B") {
        const QString rw = f.Calc_RwIdx_Kai(r.JyoCD, r.trackDist, r.Futan, r.KakuteiJyuni, r.TimeDiff, r.GradeCD,
                                            r.JyokenCD5);
        x.rw = rw.trimmed() == u"0" ? QStringLiteral("**") : pad3(rw);
    } else if (j >= 1 && j <= 10) {
        const QString baba = gBbdCmp ? f.Calc_Baba_Race(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.trackDist)
                                     : f.Get_Baba_Val(r.yyyymmdd, r.JyoCD, r.RaceNum, r.trackDist);
        if (gCmpChuIdx) {
            x.rw = cls();
            x.ls = f.Calc_LsIdx_Cls(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.trackDist, r.Time, r.HaronTimeL3,
                                    r.NyusenJyuni, r.TimeDiff, r.Futan, r.TrackCD, r.SyubetuCD, r.JyokenCD5,
                                    r.GradeCD, r.KigoCD, r.Ryakusyo6, r.going);
            if (hasL3)
                flatTimes();
        } else {
            x.rw = f.Calc_RwIdx_Std(r.JyoCD, r.trackDist, r.Time, r.Futan, r.JyokenCD5, r.KigoCD,
                                    Trm_SJIS_Both(baba.mid(0, 4)));
            // A DataKubun "7" run whose standard RW is not a number falls back to the class
            // method.
            if (r.DataKubun == u"7" && !isNumber(x.rw))
                x.rw = cls();
            if (hasL3) {
                flatTimes();
                x.ls = f.Calc_LsIdx_Std(r.JyoCD, r.trackDist, r.Time, r.HaronTimeL3, r.Futan, r.TimeDiff,
                                        r.JyokenCD5, r.KigoCD, Trm_SJIS_Both(baba.mid(4, 4)));
            }
        }
        // Padding comes after either method so both give three-character cells.
        x.rw = pad3(x.rw);
    } else {
        // Every other JyoCD (above 10, or 0 when unparsable) uses the local method when gCmpChiIdx
        // is set, else the standard one falling back to it; LS stays "--" here.
        if (gCmpChiIdx) {
            x.rw = chi();
        } else {
            const QString baba = f.Get_Baba_Val(r.yyyymmdd, r.JyoCD, r.RaceNum, r.trackDist);
            x.rw = f.Calc_RwIdx_Std(r.JyoCD, r.trackDist, r.Time, r.Futan, r.JyokenCD5, r.KigoCD,
                                    Trm_SJIS_Both(baba.mid(0, 4)));
            if (!isNumber(x.rw))
                x.rw = chi();
        }
        if (hasL3)
            flatTimes();
        x.rw = pad3(x.rw);
    }
    return x;
}

namespace {

// Columns 19 and 20: the horse's weight and its change.
void setWeight(QStringList& row, const RirekiRun& r)
{
    // Example: ZogenFugo "+" with ZogenSa "004" gives "+4"; an empty ZogenSa with a weight leaves
    // the change cell empty.
    QString weight = r.BaTaijyu;
    QString change;
    if (r.BaTaijyu.isEmpty()) {
        weight = QStringLiteral("---");
        change = QStringLiteral("--");
    } else if (r.BaTaijyu == u"999") {
        weight = QStringLiteral("計不");
        change = QStringLiteral("**");
    } else if (r.ZogenSa == u"999") {
        change = QStringLiteral("**");
    } else if (!r.ZogenSa.isEmpty()) {
        change = r.ZogenFugo + QString::number(num(r.ZogenSa));
    }
    row[kRkTaijyu] = weight;
    row[kRkZogen] = change;
}

// The run's status by IJyoCD, over the columns it blanks.
void setStatus(QStringList& row, const QString& IJyoCD)
{
    // The L3F cell built by Mk_Rireki_Row always holds "(", so the race's time survives:
    // "34.5(35.0)" becomes "--.-(35.0)".
    const auto noTimes = [&] {
        row[kRkTime] = row[kRkTimeDiff] = QStringLiteral("----");
        row[kRkPace] = QStringLiteral("--.-");
        row[kRkL3F] = QStringLiteral("--.-") + row[kRkL3F].mid(row[kRkL3F].indexOf(u'('));
        row[kRkRw] = row[kRkLs] = QStringLiteral("--");
    };
    // Code 1 blanks popularity, times, corners and weight; 2 and 3 keep the weight; 4 keeps
    // popularity, corners and weight; 5 replaces only the place; any other code changes nothing.
    if (IJyoCD == u"1") {
        row[kRkJyuni] = QStringLiteral("消");
        row[kRkNinki] = QStringLiteral("--");
        noTimes();
        row[kRkCorners] = QStringLiteral("------");
        row[kRkTaijyu] = QStringLiteral("---");
        row[kRkZogen] = QStringLiteral("--");
    } else if (IJyoCD == u"2" || IJyoCD == u"3") {
        row[kRkJyuni] = QStringLiteral("除");
        row[kRkNinki] = QStringLiteral("--");
        noTimes();
        row[kRkCorners] = QStringLiteral("------");
    } else if (IJyoCD == u"4") {
        row[kRkJyuni] = QStringLiteral("止");
        noTimes();
    } else if (IJyoCD == u"5") {
        row[kRkJyuni] = QStringLiteral("失");
    }
}

QString corner(const QString& c)
{
    // Each corner is two characters, so "03", "00", "05" become "03**05".
    return c == u"00" ? QStringLiteral("**") : c;
}

} // namespace

QStringList Mk_Rireki_Row(IndexFormulas& f, const RirekiRun& r)
{
    // All 25 cells start empty and are indexed by the enum, so unfilled cells stay blank.
    QStringList row(kRirekiCols);
    row[kRkDate] = r.yyyymmdd;
    row[kRkJyo] = Cnv_JyoCD_Name(r.JyoCD);
    row[kRkRaceNum] = r.RaceNum;
    QString tenko = Cnv_TenkoCD_Name(r.TenkoCD);
    if (tenko == u"小雨")
        tenko = QStringLiteral("ｺｻ");
    else if (tenko == u"小雪")
        tenko = QStringLiteral("ｺﾕ");
    row[kRkTenko] = tenko;
    row[kRkRaceName] = Get_Rireki_RaceName(r);
    // The hidden key joins date, JyoCD and RaceNum.
    row[kRkRaceId] = r.yyyymmdd + r.JyoCD + r.RaceNum;
    row[kRkTosu] = r.SyussoTosu;
    row[kRkUmaban] = r.Umaban;
    row[kRkNinki] = r.Ninki;
    row[kRkJyuni] = r.KakuteiJyuni;
    row[kRkKisyu] = num(r.JyoCD) > 10 ? Nrm_Kishu_Name(r.KisyuRyakusyo) : r.KisyuRyakusyo;
    row[kRkDist] = r.trackDist;
    row[kRkBaba] = r.going;
    row[kRkTime] = r.Time;
    row[kRkTimeDiff] = r.TimeDiff;
    // Futan is divided by ten before formatting, so "570" shows as 57.
    row[kRkFutan] = numfmt::formatGeneral(num(r.Futan) / 10.0);
    row[kRkCorners] = corner(r.Jyuni2c) + corner(r.Jyuni3c) + corner(r.Jyuni4c);
    setWeight(row, r);
    row[kRkKisyuCode] = r.KisyuCode;
    row[kRkRecord] = r.RecordUpKubun == u"1" || r.RecordUpKubun == u"2" ? QStringLiteral("*") : QString();

    const RirekiIdx x = Calc_Rireki_Idx(f, r);
    row[kRkPace] = x.pace;
    row[kRkL3F] = x.l3f + u'(' + l3fText(r.RaceHaronTimeL3) + u')';
    row[kRkRw] = x.rw;
    row[kRkLs] = x.ls;

    // setStatus runs after the index cells so its dashes win; the "00" popularity and "0000"
    // margin rules run after it.
    setStatus(row, r.IJyoCD);
    if (row[kRkNinki] == u"00")
        row[kRkNinki] = QStringLiteral("--");
    if (row[kRkTimeDiff] == u"0000")
        row[kRkTimeDiff] = QStringLiteral("----");
    return row;
}

namespace {

// The empty history's note from the horse line: earnings or counted runs give "(no data)".
QString emptyNote(const QString& KettoNum)
{
    // ChakuSogo holds six 3-digit counts that are summed, e.g. "001002000000000003" gives 6.
    const QByteArray um = Fnd_UM_Rec(KettoNum);
    const auto U = [&](const char* f) { return lineField(um, Get_UM_FieldA, f); };
    const QString counts = U("ChakuSogo");
    int runs = 0;
    for (int i = 0; i < 6; ++i)
        runs += num(counts.mid(i * 3, 3));
    const bool earned = num(U("RuikeiSyutokuHeichi")) > 0 || num(U("RuikeiSyutokuSyogai")) > 0;
    return runs > 0 || earned ? QStringLiteral("(no data)") : QStringLiteral("(未出走)");
}

bool listedKind(const QByteArray& DataKubun)
{
    // Runner lines of any other DataKubun are skipped and give no row.
    return DataKubun == "5" || DataKubun == "6" || DataKubun == "7" || DataKubun == "A" || DataKubun == "B";
}

// The field of a line, trimmed, equals `want`; looked at in place.
bool fieldIs(const char* line, qsizetype n, const Field& f, QByteArrayView want)
{
    // Field positions are 1-based; a line ending before the field matches only an empty `want`.
    // The comparison trims in place without copying the line.
    const qsizetype from = f.pos - 1;
    if (from >= n)
        return want.isEmpty();
    qsizetype begin = 0, end = 0;
    sjis::trimBounds(line + from, qMin<qsizetype>(f.width, n - from), begin, end);
    return QByteArrayView(line + from + begin, end - begin) == want;
}

} // namespace

RirekiResult Mk_Race_Rireki(IndexFormulas& f, const QString& KettoNum, const QString& CutOff,
                            const QString& OpenJyoCD, const QString& Key)
{
    RirekiResult res;
    // On the early return hasIndex stays false and the counts stay cleared.
    Clr_Chaku_Cnt(res.counts);
    const QString runs = Get_URDidx(KettoNum);
    if (runs.isEmpty()) {
        res.note = emptyNote(KettoNum);
        return res;
    }
    res.hasIndex = true;
    const bool cut = !CutOff.isEmpty();
    // Dates are compared as integers, so an entry dated on the CutOff day itself is skipped.
    const qint64 cutOff = numfmt::strToInt64Def(CutOff, 0);

    // The layout lookups run once per process and are reused for every line.
    static const Field fYear = SE_Layout().field(QStringLiteral("Year"));
    static const Field fMonthDay = SE_Layout().field(QStringLiteral("MonthDay"));
    static const Field fKettoNum = SE_Layout().field(QStringLiteral("KettoNum"));
    static const Field fDataKubun = SE_Layout().field(QStringLiteral("DataKubun"));
    // The code is turned into trimmed SJIS bytes so fieldIs can compare it with raw line bytes.
    const QByteArray ketto = Cnv_Uni_SJIS(KettoNum).trimmed();

    // Each entry is an 8-character date followed by 2 characters that pick the SE file; rows
    // follow the index's order.
    for (qsizetype pos = 0; pos < runs.size(); pos += 10) {
        const QString entry = runs.mid(pos, 10).trimmed();
        const QString date = entry.left(8);
        if (cut && !(numfmt::strToInt64Def(date, 0) < cutOff))
            continue;
        const QString Year = date.left(4);
        const QString MonthDay = date.mid(4, 4);
        const QByteArray year = Year.toLatin1();
        const QByteArray monthDay = MonthDay.toLatin1();
        QByteArray se;
        const StoreFileView file(Mk_SE_Path(Year, MonthDay, entry.mid(8, 2)));
        // Returning true moves to the next line; the first line matching horse, year, month-day
        // and a listed kind is kept and stops the scan.
        forEachLine(file.data(), file.size(), 0, [&](const char* p, qsizetype n) {
            if (!fieldIs(p, n, fKettoNum, ketto) || !fieldIs(p, n, fYear, year) || !fieldIs(p, n, fMonthDay, monthDay))
                return true;
            if (!listedKind(Trm_Ansi_Both(cutField(QByteArray::fromRawData(p, n), fDataKubun))))
                return true;
            se = QByteArray(p, n);
            return false;
        });
        // An entry whose file has no matching line gives neither a row nor a count.
        if (se.isEmpty())
            continue;
        const QString JyoCD = lineField(se, Get_SE_FieldA, "JyoCD");
        const QString RaceNum = lineField(se, Get_SE_FieldA, "RaceNum");
        const RirekiRun r = Get_Rireki_Run(date, se, Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum));
        const QStringList row = Mk_Rireki_Row(f, r);
        res.rows.append(row);
        // Counting uses the row's place cell after setStatus, so the status letters reach
        // Add_Chaku_Cnt.
        Add_Chaku_Cnt(res.counts, r.JyoCD, r.TrackCD, r.trackDist, r.going, row[kRkJyuni], OpenJyoCD, Key);
    }
    // A horse with an index but no listed run gets "(未出走)" while hasIndex stays true.
    if (res.rows.isEmpty())
        res.note = QStringLiteral("(未出走)");
    return res;
}
