/*
 * Runs the race search over the stored race files. Form conditions go into RceSchConds,
 * Mk_RA_FileList lists each year folder's files, and Exe_RceSch_Scan feeds every file through one
 * RceSchScan, which filters race lines with passes and turns hits into grid rows. Each row also
 * carries the winner, found by reading the race day's runner file once per scan and caching
 * winners by race key. The sort helpers order the result grid, mostly by code columns beside the
 * shown names.
 */
#include "lists/race_search.h"

#include "lists/list_helpers.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QFileInfo>

namespace {

// The race line's fields the search reads, resolved once.
struct RaSearchFields {
    Field DataKubun, Year, MonthDay, JyoCD, RaceNum, Ryakusyo6, Ryakusyo10, Hondai, GradeCD, SyubetuCD, KigoCD,
        JyokenCD5, JyuryoCD, Kyori, TrackCD, SyussoTosu, TenkoCD, SibaBabaCD, DirtBabaCD, HaronTimeS3, HaronTimeS4,
        HaronTimeL3;
};
const RaSearchFields& raSearch()
{
    // Built on the first call; every later call returns the same handles.
    static const RaSearchFields f = [] {
        const Layout& l = RA_Layout();
        auto g = [&](const char* n) { return l.field(QLatin1String(n)); };
        return RaSearchFields{g("DataKubun"),  g("Year"),        g("MonthDay"),   g("JyoCD"),       g("RaceNum"),
                        g("Ryakusyo6"),  g("Ryakusyo10"),  g("Hondai"),     g("GradeCD"),     g("SyubetuCD"),
                        g("KigoCD"),     g("JyokenCD5"),   g("JyuryoCD"),   g("Kyori"),       g("TrackCD"),
                        g("SyussoTosu"), g("TenkoCD"),     g("SibaBabaCD"), g("DirtBabaCD"),  g("HaronTimeS3"),
                        g("HaronTimeS4"), g("HaronTimeL3")};
    }();
    return f;
}

struct SeFields {
    // Jyuni holds the four corner positions in order, with index 0 for the first corner.
    Field Year, MonthDay, JyoCD, RaceNum, KakuteiJyuni, KettoNum, Time, HaronTimeL3, Jyuni[4], SexCD, Barei, Umaban,
        Bamei;
};
const SeFields& se()
{
    static const SeFields f = [] {
        const Layout& l = SE_Layout();
        auto g = [&](const char* n) { return l.field(QLatin1String(n)); };
        return SeFields{g("Year"),        g("MonthDay"), g("JyoCD"),    g("RaceNum"),
                        g("KakuteiJyuni"), g("KettoNum"), g("Time"),     g("HaronTimeL3"),
                        {g("Jyuni1c"), g("Jyuni2c"), g("Jyuni3c"), g("Jyuni4c")},
                        g("SexCD"),       g("Barei"),    g("Umaban"),   g("Bamei")};
    }();
    return f;
}

// Returns the trimmed text as an int, or 0 when it is blank or not a number.
int number(const QByteArray& line, const Field& f)
{
    return numfmt::strToIntDef(trimmedField(line, f), 0);
}

// The surface of a course text: its first two Shift-JIS bytes ("芝", "ダ", "障" or "??").
QString surfaceOf(const QString& course)
{
    return Cpy_SJIS_Str(course, 1, 2);
}

// The going code of a race by its surface (obstacle races on track 52 run on dirt).
QByteArray goingCode(const QString& surface, const QByteArray& trackCD, const QByteArray& siba, const QByteArray& dirt)
{
    if (surface == u"芝")
        return siba;
    if (surface == u"障")
        return trackCD == "52" ? dirt : siba;
    return dirt;
}

bool ageHolds(const RceSchConds& c, const QByteArray& syubetu)
{
    // Race type codes map to age flags: "11" two-year-olds, "12" three-year-olds, "13" and "18"
    // three and up, "14" and "19" four and up. Any other code fails.
    if (syubetu == "11")
        return c.age[AgeTwo];
    if (syubetu == "12")
        return c.age[AgeThree];
    if (syubetu == "13" || syubetu == "18")
        return c.age[AgeThreeUp];
    if (syubetu == "14" || syubetu == "19")
        return c.age[AgeFourUp];
    return false;
}

bool classHolds(const RceSchConds& c, const QByteArray& jyoken, const QByteArray& grade)
{
    // A race passes if any one class it belongs to is ticked. Jyoken 703, 701/702 and the ranges
    // 1–5, 6–10 and 11–16 pick a class, 999 is open or listed by grade, and grade letters count
    // alone. So a grade "C" race passes on ClsG3 whatever its jyoken.
    const int j = numfmt::strToIntDef(jyoken, 0);
    const bool open = j == 999;
    return (jyoken == "703" && c.cls[ClsMisho]) || ((jyoken == "701" || jyoken == "702") && c.cls[ClsShin])
        || (j >= 1 && j <= 5 && c.cls[ClsOneWin]) || (j >= 6 && j <= 10 && c.cls[ClsTwoWin])
        || (j >= 11 && j <= 16 && c.cls[ClsThreeWin]) || (open && (grade == "E" || grade.isEmpty()) && c.cls[ClsOpen])
        || (open && grade == "L" && c.cls[ClsListed]) || ((grade == "C" || grade == "H") && c.cls[ClsG3])
        || ((grade == "B" || grade == "G") && c.cls[ClsG2]) || ((grade == "A" || grade == "F") && c.cls[ClsG1])
        || (grade == "D" && c.cls[ClsJusho]);
}

bool sexHolds(const RceSchConds& c, const QByteArray& kigo)
{
    // Only the second byte of the trimmed code counts; a code shorter than 2 bytes fails every sex
    // filter.
    const char s = kigo.size() >= 2 ? kigo[1] : '\0';
    return (s == '0' && c.sex[SexAll]) || (s == '4' && c.sex[SexColtFilly]) || (s == '2' && c.sex[SexFilly])
        || ((s == '3' || s == '1') && c.sex[SexColtGelding]);
}

bool weightHolds(const RceSchConds& c, const QByteArray& jyuryo)
{
    return (jyuryo == "3" && c.weight[WgtBarei]) || (jyuryo == "4" && c.weight[WgtTeiryo])
        || (jyuryo == "2" && c.weight[WgtBettei]) || (jyuryo == "1" && c.weight[WgtHande]);
}

bool goingHolds(const RceSchConds& c, const QString& goingName)
{
    static const QString names[RceGoingCount] = {QStringLiteral("良"), QStringLiteral("稍"), QStringLiteral("重"),
                                                 QStringLiteral("不")};
    // The going name must equal one of the table's names; any other text fails.
    for (int i = 0; i < RceGoingCount; ++i)
        if (goingName == names[i])
            return c.going[i];
    return false;
}

bool surfaceHolds(const RceSchConds& c, const QString& surface)
{
    return (surface == u"芝" && c.surface[SurfTurf]) || (surface == u"ダ" && c.surface[SurfDirt])
        || (surface == u"障" && c.surface[SurfJump]);
}

// The first or last three furlongs shown: "--.-" when the text reads as 0.
QString furlongText(const QString& t)
{
    return numfmt::strToFloatDef(t, 0) == 0 ? QStringLiteral("--.-") : t;
}

} // namespace

RceSchConds RceSchConds::everything(int fromDate, int toDate)
{
    // Sets the distance range to 1000–4500 and turns every flag on. jyoCD, name and the race and
    // runner-count ranges keep whatever RceSchConds defaults to.
    RceSchConds c;
    c.fromDate = fromDate;
    c.toDate = toDate;
    c.fromKyori = 1000;
    c.toKyori = 4500;
    c.age.fill(true);
    c.cls.fill(true);
    c.surface.fill(true);
    c.sex.fill(true);
    c.weight.fill(true);
    c.going.fill(true);
    return c;
}

QString RceSch_JyoCode(const QString& cboCrsText)
{
    const QString t = cboCrsText.trimmed();
    // Empty text or 全場 gives "00", which passes treats as any racecourse code from 1 to 10.
    if (t.isEmpty() || t == u"全場")
        return QStringLiteral("00");
    return Cnv_Name_JyoCD(t);
}

QString RceSch_NameText(const QString& edtRNameText)
{
    const QString t = edtRNameText.trimmed();
    return t.isEmpty() ? t : Cnv_Str_FullWidth(t);
}

QString Chk_RceSch_Ranges(qint64 Days, int FrRcIndex, int ToRcIndex, int FrShIndex, int ToShIndex)
{
    // Checks in order and returns the first failing message; an empty string means every range is
    // valid.
    if (Days < 0)
        return QStringLiteral("開始日と終了日を正しく指定してください");
    if (ToRcIndex < FrRcIndex)
        return QStringLiteral("レース番号の範囲を正しく指定してください");
    if (ToShIndex < FrShIndex)
        return QStringLiteral("出走頭数の範囲を正しく指定してください");
    return QString();
}

std::vector<RaFile> Mk_RA_FileList(int FromYear, int ToYear)
{
    std::vector<RaFile> files;
    QStringList list;
    for (int y = FromYear; y <= ToYear; ++y) {
        const QString year = numfmt::zeroPad(y, 4);
        Get_FileList(gDataDir + QStringLiteral("RA/") + year + u'/', list, QStringLiteral("*.sdt"), false);
        for (const QString& path : std::as_const(list))
            if (path.endsWith(QLatin1String(".sdt"))) // exactly: the mask also lets ".SDT" through
                files.push_back({path, year});
    }
    return files;
}

RceSchScan::RceSchScan(const RceSchConds& conds) : m_c(conds) {}

bool RceSchScan::passes(const QByteArray& line) const
{
    const RaSearchFields& f = raSearch();
    // Checks stop at the first failure: DataKubun 6 or 7, then the yyyymmdd date within the
    // inclusive range, then racecourse, race number, runners and distance, then the coded
    // conditions, going and name.
    const QByteArray kubun = trimmedField(line, f.DataKubun);
    if (kubun != "6" && kubun != "7")
        return false;
    const int date = numfmt::strToIntDef(trimmedField(line, f.Year) + trimmedField(line, f.MonthDay), 0);
    if (date < m_c.fromDate || date > m_c.toDate)
        return false;
    const QByteArray jyo = trimmedField(line, f.JyoCD);
    // "00" admits codes 1 to 10 only. An empty jyoCD rejects every line; any other code must match
    // exactly.
    if (m_c.jyoCD == u"00") {
        const int j = numfmt::strToIntDef(jyo, 0);
        if (j < 1 || j > 10)
            return false;
    } else if (m_c.jyoCD.isEmpty() || QString::fromLatin1(jyo) != m_c.jyoCD) {
        return false;
    }
    const int raceNum = number(line, f.RaceNum);
    const int tosu = number(line, f.SyussoTosu);
    if (raceNum < m_c.fromRace || raceNum > m_c.toRace || tosu < m_c.fromTosu || tosu > m_c.toTosu)
        return false;
    const int kyori = number(line, f.Kyori);
    if (kyori < m_c.fromKyori || kyori > m_c.toKyori)
        return false;
    const QByteArray track = trimmedField(line, f.TrackCD);
    // The surface comes from the first two bytes of the short course text, which is built from
    // both track code and distance.
    const QString surface = surfaceOf(Cnv_TrackCD_Short(QString::fromLatin1(track), QString::number(kyori)));
    if (!surfaceHolds(m_c, surface) || !ageHolds(m_c, trimmedField(line, f.SyubetuCD))
        || !classHolds(m_c, trimmedField(line, f.JyokenCD5), trimmedField(line, f.GradeCD))
        || !sexHolds(m_c, trimmedField(line, f.KigoCD)) || !weightHolds(m_c, trimmedField(line, f.JyuryoCD)))
        return false;
    const QByteArray going = goingCode(surface, track, trimmedField(line, f.SibaBabaCD), trimmedField(line, f.DirtBabaCD));
    if (!goingHolds(m_c, Cnv_BabaCD_Name(QString::fromLatin1(going))))
        return false;
    // The name matches as a substring of any of the three race names; an empty name skips this
    // check.
    if (!m_c.name.isEmpty() && !fieldText(line, f.Hondai).contains(m_c.name) && !fieldText(line, f.Ryakusyo10).contains(m_c.name)
        && !fieldText(line, f.Ryakusyo6).contains(m_c.name))
        return false;
    return true;
}

void RceSchScan::Add_RA_Hits(const RaFile& file)
{
    forEachWholeLine(file.path, RA_Layout().lineLen(), [&](const QByteArray& line) {
        if (passes(line))
            m_rows.push_back(Mk_RceSch_Row(line));
    });
}

WinnerInfo RceSchScan::Get_Winner_Info(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                       const QString& RaceNum)
{
    const SeFields& f = se();
    const QString path = Mk_SE_Path(Year, MonthDay, JyoCD);
    // Each runner file is read at most once per scan. Its first-place lines are cached by
    // Year+MonthDay+JyoCD+RaceNum, keeping the first line for a race with several winners, copied
    // into its own buffer. An unknown race returns a WinnerInfo with empty fields.
    if (!path.isEmpty() && !m_seRead.contains(path)) {
        m_seRead.insert(path);
        forEachWholeLine(path, SE_Layout().lineLen(), [&](const QByteArray& line) {
            if (trimmedField(line, f.KakuteiJyuni) != "01")
                return;
            const QByteArray key = trimmedField(line, f.Year) + trimmedField(line, f.MonthDay) + trimmedField(line, f.JyoCD)
                + trimmedField(line, f.RaceNum);
            if (!m_winners.contains(key))
                m_winners.insert(key, QByteArray(line.constData(), line.size()));
        });
    }
    WinnerInfo w;
    const QByteArray line = m_winners.value((Year + MonthDay + JyoCD + RaceNum).toLatin1());
    if (line.isEmpty())
        return w;
    w.KettoNum = Cnv_SJIS_Uni(cutField(line, f.KettoNum));
    w.Time = Cnv_SJIS_Uni(cutField(line, f.Time));
    w.HaronTimeL3 = Cnv_SJIS_Uni(cutField(line, f.HaronTimeL3));
    for (int i = 0; i < 4; ++i) {
        const QByteArray j = trimmedField(line, f.Jyuni[i]);
        // A blank or zero corner position shows as "**".
        w.Jyuni[i] = numfmt::strToIntDef(j, 0) == 0 ? QStringLiteral("**") : QString::fromLatin1(j);
    }
    w.SexName = Cnv_SexCD_Name(fieldText(line, f.SexCD));
    w.Age = QString::number(number(line, f.Barei));
    w.SexAge = Pad_SJIS_Right(w.SexName, 2) + Pad_SJIS_Right(w.Age, 2);
    w.Umaban = fieldText(line, f.Umaban);
    w.Bamei = fieldText(line, f.Bamei);
    return w;
}

// Inserts a point before the third character and reads only the first 3: "345" gives "34.5".
QString RceSch_Tenths(const QString& t)
{
    return t.left(2) + u'.' + t.mid(2, 1);
}

QStringList RceSchScan::Mk_RceSch_Row(const QByteArray& line)
{
    const RaSearchFields& f = raSearch();
    const QString year = fieldText(line, f.Year), monthDay = fieldText(line, f.MonthDay), jyo = fieldText(line, f.JyoCD),
                  raceNum = fieldText(line, f.RaceNum), syubetu = fieldText(line, f.SyubetuCD), jyoken = fieldText(line, f.JyokenCD5),
                  kyori = fieldText(line, f.Kyori), track = fieldText(line, f.TrackCD), tenko = fieldText(line, f.TenkoCD);
    const QString date = year + monthDay;
    const QString course = Cnv_TrackCD_Short(track, kyori);
    const QByteArray going = goingCode(surfaceOf(course), track.toLatin1(), trimmedField(line, f.SibaBabaCD),
                                       trimmedField(line, f.DirtBabaCD));

    // Every column starts empty, so columns left unset stay blank, such as column 20 without a
    // last-three time. The winner lookup may read a runner file.
    QStringList row;
    row.reserve(kRceSchCols);
    for (int i = 0; i < kRceSchCols; ++i)
        row << QString();
    row[0] = date;
    row[1] = Cnv_JyoCD_Name(jyo);
    row[2] = jyo;
    row[3] = raceNum;
    const QString short6 = fieldText(line, f.Ryakusyo6);
    if (short6.isEmpty()) {
        row[4] = Cnv_Class_Kyu(syubetu, jyoken, date);
    } else {
        const QString grade = Cnv_Class_Grade(syubetu, jyoken, fieldText(line, f.GradeCD), date);
        row[4] = grade.isEmpty() ? short6 : short6 + u'(' + grade + u')';
    }
    row[5] = course;
    QString weather = Cnv_TenkoCD_Name(tenko);
    // Two weather names are replaced by two-character half-width kana abbreviations.
    if (weather == u"小雨")
        weather = QStringLiteral("ｺｻ");
    else if (weather == u"小雪")
        weather = QStringLiteral("ｺﾕ");
    row[6] = weather;
    row[7] = tenko;
    row[8] = Cnv_BabaCD_Name(QString::fromLatin1(going));
    row[9] = QString::fromLatin1(going);
    row[10] = fieldText(line, f.SyussoTosu);

    const WinnerInfo w = Get_Winner_Info(year, monthDay, jyo, raceNum);
    row[11] = w.Umaban;
    row[12] = w.Bamei;
    row[13] = w.KettoNum;
    row[14] = w.SexAge.trimmed();
    row[15] = Cnv_Name_SexCD(w.SexName);
    row[16] = w.Age;
    row[17] = w.Time;
    row[18] = QString::number(Cnv_Time_Tenths(w.Time));
    // Only corner positions 2 to 4 are used, concatenated.
    row[19] = w.Jyuni[1] + w.Jyuni[2] + w.Jyuni[3];
    if (!w.HaronTimeL3.trimmed().isEmpty())
        row[20] = RceSch_Tenths(w.HaronTimeL3);

    const int s3 = number(line, f.HaronTimeS3);
    if (s3 > 0) {
        // At a distance divisible by 200, the stored first-three time is shown. Otherwise the
        // midpoint of S3 and S4 is used: S3 350 and S4 370 give (370-350)/2+350 = 360 before
        // Rnd_Float.
        if (kyori.toInt() % 200 == 0) {
            row[21] = RceSch_Tenths(fieldText(line, f.HaronTimeS3));
        } else {
            const int s4 = number(line, f.HaronTimeS4);
            row[21] = RceSch_Tenths(QString::number(Rnd_Float((s4 - s3) / 2.0L + s3)));
        }
    }
    // Both three-furlong columns show "--.-" when the time is missing or zero, including when s3
    // is 0 and column 21 was never set.
    row[21] = furlongText(row[21]);
    const QString l3 = fieldText(line, f.HaronTimeL3);
    row[22] = furlongText(l3.isEmpty() ? QString() : RceSch_Tenths(l3));
    return row;
}

std::vector<QStringList> Exe_RceSch_Scan(const RceSchConds& conds, const std::vector<RaFile>& files,
                                         const std::function<bool(int filesRead)>& goOn)
{
    RceSchScan scan(conds);
    const int fromYear = conds.fromDate / 10000, toYear = conds.toDate / 10000;
    int read = 0;
    for (const RaFile& file : files) {
        // goOn gets the count of files read so far before each file and ends the scan when it
        // returns false. Files outside the conditions' years or without a lowercase "sdt" suffix
        // are skipped and not counted.
        if (!goOn(read))
            break;
        const int year = file.year.toInt();
        if (year < fromYear || year > toYear || QFileInfo(file.path).suffix() != u"sdt")
            continue;
        scan.Add_RA_Hits(file);
        ++read;
    }
    return scan.takeRows();
}

void Srt_RceSch_Found(StringGridModel& grid)
{
    // Three ascending numeric sorts run in turn: race number, then racecourse code, ending on the
    // date in column 0.
    Srt_Grid_Asc(grid, 3, true);
    Srt_Grid_Asc(grid, 2, true);
    Srt_Grid_Asc(grid, 0, true);
}

void Srt_RceSch(StringGridModel& grid, GridSort s)
{
    auto sort = [&](int col, bool numeric) { Srt_Grid_Dir(grid, col, numeric, s.asc); };
    if (s.col == 0) {
        // Descending compares the date, racecourse and race number as text.
        sort(3, s.asc);
        sort(2, s.asc);
        sort(0, s.asc);
    } else if (s.col == 1) {
        // Column 1 shows the racecourse name, so it sorts the code in column 2 numerically. Every
        // other column except 0 sorts its own text.
        sort(2, true);
    } else {
        sort(s.col, false);
    }
}
