/*
 * Turns the stored slope (HC) and wood (WC) training files into 22-cell rows for the horse window,
 * with each display cell followed by a key cell to sort it by. Training_First_Range picks the
 * dates, Training_Month_Files lists the month files in that range, Rd_Uma_Training reads the lines
 * of one horse, and Del_HC_Dup merges repeated entries. Field positions are resolved once per kind
 * through fieldsOf.
 */
#include "details/training_list.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/text_helpers.h"
#include "store/training.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// Field positions of a kind, resolved once.
struct TrainingFields {
    Field DataKubun, MakeDate, TresenKubun, ChokyoDate, ChokyoTime, KettoNum, Course, HaronTime4;
    std::vector<Field> times; // the cumulative times of column "調教時計" in order, then LapTime1
    Field laps[4];            // LapTime4 .. LapTime1
    int lineLen = 0;

    explicit TrainingFields(TrainingKind kind)
    {
        const Layout& l = trainingLayout(kind);
        auto f = [&](const char* name) { return l.field(QString::fromLatin1(name)); };
        DataKubun = f("DataKubun");
        MakeDate = f("MakeDate");
        TresenKubun = f("TresenKubun");
        ChokyoDate = f("ChokyoDate");
        ChokyoTime = f("ChokyoTime");
        KettoNum = f("KettoNum");
        Course = f("Course");
        HaronTime4 = f("HaronTime4");
        // Slope lines store cumulative times from 4 furlongs down and wood lines from 10. A slope
        // line gives HaronTime4, 3 and 2, then LapTime1, which makes four times.
        const int last = kind == TrainingKind::Slope ? 4 : 10;
        for (int h = last; h >= 2; --h)
            times.push_back(l.field(QStringLiteral("HaronTime%1").arg(h)));
        times.push_back(f("LapTime1"));
        for (int i = 0; i < 4; ++i)
            laps[i] = l.field(QStringLiteral("LapTime%1").arg(4 - i));
        lineLen = l.lineLen();
    }
};

// Both field sets are built on the first call and shared by every later call. Any kind other than
// Slope gets the wood fields.
const TrainingFields& fieldsOf(TrainingKind kind)
{
    static const TrainingFields slope(TrainingKind::Slope);
    static const TrainingFields wood(TrainingKind::Wood);
    return kind == TrainingKind::Slope ? slope : wood;
}

QString trainingText(const QByteArray& line, const Field& f)
{
    // A field the layout lacks, or one past the end of a short line, gives empty text. Positions
    // are 1-based, so a field at pos 5 with width 3 needs at least 7 bytes.
    if (!f.valid() || line.size() < f.pos - 1 + f.width)
        return QString();
    return QString::fromLatin1(Trm_Ansi_Both(line.mid(f.pos - 1, f.width)));
}

// yyyymmdd as yyyy.mm.dd.
QString dottedDate(const QString& d)
{
    return d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2);
}

// Row columns of the horse window's tabs.
enum UmaCol {
    cDate = 0, cDateKey = 1, cWeek = 2, cWeekKey = 3, cTime = 4, cCentre = 5, cCentreKey = 6, cName = 7,
    cMakeDate = 20, cDataKubun = 21
};

} // namespace

const TrainingKindValues& trainingValues(TrainingKind kind)
{
    static const TrainingKindValues slope{"HC", u"ﾄﾚｾﾝ", true};
    static const TrainingKindValues wood{"WC", u"ｺｰｽ", false};
    return kind == TrainingKind::Slope ? slope : wood;
}

const Layout& trainingLayout(TrainingKind kind)
{
    return kind == TrainingKind::Slope ? HC_Layout() : WC_Layout();
}

TrainingLine Rd_Training_Line(TrainingKind kind, const QByteArray& line)
{
    const TrainingFields& f = fieldsOf(kind);
    TrainingLine t;
    t.DataKubun = trainingText(line, f.DataKubun);
    t.MakeDate = trainingText(line, f.MakeDate);
    t.TresenKubun = trainingText(line, f.TresenKubun);
    t.ChokyoDate = trainingText(line, f.ChokyoDate);
    t.ChokyoTime = trainingText(line, f.ChokyoTime);
    t.KettoNum = trainingText(line, f.KettoNum);
    t.Course = trainingText(line, f.Course);
    t.HaronTime4 = trainingText(line, f.HaronTime4);
    QStringList times;
    for (const Field& tf : f.times) {
        const QString v = trainingText(line, tf);
        // The pieces are joined with '_' into the single times cell.
        times << (kind == TrainingKind::Slope ? Fmt_Lap_Time(v) : Fmt_Haron_Time(v));
    }
    t.timesText = times.join(u'_');
    for (int i = 0; i < 4; ++i)
        t.laps[i] = trainingText(line, f.laps[i]);
    return t;
}

QString Training_Centre_Text(TrainingKind kind, const TrainingLine& t)
{
    // Only TresenKubun "0" and "1" name a centre; any other value shows dashes.
    QString s = t.TresenKubun == u"0" ? QStringLiteral("美浦") : t.TresenKubun == u"1" ? QStringLiteral("栗東")
                                                                                        : QStringLiteral("----");
    if (kind == TrainingKind::Wood)
        s += Cnv_Course_Letter(t.Course);
    return s;
}

QString Training_Centre_Key(TrainingKind kind, const TrainingLine& t)
{
    if (kind == TrainingKind::Slope)
        return t.TresenKubun;
    // Wood keys are '1', then the centre code, then the course letter, so they sort by centre
    // first and by course second.
    return u'1' + t.TresenKubun + Cnv_Course_Letter(t.Course);
}

std::vector<TrainingColumn> Uma_Training_Columns(TrainingKind kind)
{
    const bool slope = kind == TrainingKind::Slope;
    // A width of -1 marks a hidden column. The wood tab hides the horse name and gives the times
    // column 420.
    return {{u"日付", 85},  {u"", -1},    {u"曜日", 40},
            {u"", -1},      {u"時刻", 45}, {trainingValues(kind).centreHead, 40},
            {u"", -1},      {u"馬名", slope ? 170 : -1},
            {u"", -1},      {u"", -1},     {u"調教時計", slope ? 150 : 420},
            {u"", -1},      {u"４Ｆ", 40}, {u"", -1},
            {u"３Ｆ", 40},  {u"", -1},     {u"２Ｆ", 40},
            {u"", -1},      {u"１Ｆ", 40}, {u"", -1},
            {u"", -1},      {u"", -1}};
}

QStringList Mk_Uma_Training_Row(TrainingKind kind, const TrainingLine& t, const QString& Bamei)
{
    const QString week = Cnv_Date_Weekday(t.ChokyoDate);
    QStringList r;
    // Cells come in display/key pairs: the dotted date and its yyyymmdd, the bracketed weekday and
    // its number, the centre text and its key. Each lap is added formatted and then raw, ending
    // with the make date at 20 and the data kubun at 21.
    r << dottedDate(t.ChokyoDate) << t.ChokyoDate << u'[' + week + u']' << Cnv_Weekday_Num(week)
      << t.ChokyoTime.left(2) + u':' + t.ChokyoTime.mid(2, 2) << Training_Centre_Text(kind, t)
      << Training_Centre_Key(kind, t) << Bamei << t.KettoNum << t.ChokyoDate + t.KettoNum << t.timesText
      << t.HaronTime4;
    for (const QString& lap : t.laps)
        r << Fmt_Lap_Time(lap) << lap;
    r << t.MakeDate << t.DataKubun;
    return r;
}

TrainingRange Training_First_Range(const QString& mode, const QString& RaceDate, const QDate& today)
{
    QDate to = today;
    // Only these two modes end the range on the race date, and only when its first eight
    // characters form a valid date. For race 20240315 the range is 2024-02-15 to 2024-03-15.
    if (mode == u"通常" || mode == u"服色") {
        const QDate race = QDate::fromString(RaceDate.left(8), QStringLiteral("yyyyMMdd"));
        if (race.isValid())
            to = race;
    }
    return {to.addMonths(-1), to};
}

QStringList Training_Month_Files(TrainingKind kind, const QDate& from, const QDate& to)
{
    const QString type = QString::fromLatin1(trainingValues(kind).type);
    // Months are compared as yyyymm numbers taken from characters 3 to 8 of each file name. Names
    // without a number there read as 0 and are dropped. Example: 2023-12-10 to 2024-01-05 reads
    // two year folders and keeps 202312 and 202401.
    const int first = from.year() * 100 + from.month();
    const int last = to.year() * 100 + to.month();
    QStringList out;
    for (int y = from.year(); y <= to.year(); ++y) {
        QStringList files;
        Get_FileList(gDataDir + type + u'/' + numfmt::zeroPad(y, 4) + u'/', files, QStringLiteral("*.sdt"), false);
        for (const QString& path : files) {
            const QFileInfo fi(path);
            if (!fi.isFile())
                continue;
            const int month = numfmt::strToIntDef(fi.fileName().mid(2, 6), 0);
            if (month >= first && month <= last)
                out << path;
        }
    }
    return out;
}

std::vector<QStringList> Rd_Uma_Training(TrainingKind kind, const QStringList& files, const QString& KettoNum,
                                         const QString& Bamei, int from, int to, const std::function<bool()>& goOn,
                                         const std::function<void()>& fileRead)
{
    const TrainingFields& f = fieldsOf(kind);
    // The stored field is padded with blanks to its width.
    const QByteArray ketto = KettoNum.trimmed().toLatin1().leftJustified(f.KettoNum.width, ' ', true);
    std::vector<QStringList> rows;
    for (const QString& path : files) {
        if (goOn && !goOn())
            return rows;
        const StoreFileView view(path);
        bool stopped = false;
        forEachLine(view.data(), view.size(), f.lineLen, [&](const char* p, qsizetype n) {
            if (goOn && !goOn()) {
                stopped = true;
                return false;
            }
            // Only lines exactly two bytes shorter than the layout's line length are read.
            if (n != f.lineLen - 2)
                return true;
            if (memcmp(p + f.KettoNum.pos - 1, ketto.constData(), size_t(f.KettoNum.width)) != 0)
                return true;
            const QByteArray line = QByteArray::fromRawData(p, n);
            const int date = numfmt::strToIntDef(trainingText(line, f.ChokyoDate), 0);
            if (date >= from && date <= to)
                rows.push_back(Mk_Uma_Training_Row(kind, Rd_Training_Line(kind, line), Bamei));
            return true;
        });
        // A stop inside a file returns the rows found so far and skips fileRead for that file.
        if (stopped)
            return rows;
        if (fileRead)
            fileRead();
    }
    return rows;
}

void Srt_Uma_Training_Newest(StringGridModel& grid)
{
    // The date key sort runs last, so it gives the main order. The time sort before it covers rows
    // of the same day.
    Srt_Grid_Desc(grid, cTime, false);
    Srt_Grid_Desc(grid, cDateKey, true);
}

void Del_HC_Dup(std::vector<QStringList>& rows)
{
    auto cell = [](const QStringList& r, int c) { return c < r.size() ? r[c].trimmed() : QString(); };
    auto key = [&](const QStringList& r) { return cell(r, cDate) + cell(r, cTime); };
    auto made = [&](const QStringList& r) { return numfmt::strToIntDef(cell(r, cMakeDate), 0); };
    auto deletion = [&](const QStringList& r) { return cell(r, cDataKubun) == u"0"; };
    auto empty = [](QStringList& r) { r = QStringList(r.size()); };

    // Only adjacent rows with the same date and time are merged, so such rows must already be next
    // to each other. The row with the later make date survives; on a tie the upper one survives.
    // The survivor is blanked when it is a deletion line (kubun "0"), or on a tie when either row
    // is. After each merge the pass restarts from the top until no pair matches.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 1; i < rows.size(); ++i) {
            QStringList& upper = rows[i - 1];
            QStringList& lower = rows[i];
            if (key(lower) != key(upper))
                continue;
            const int mu = made(upper), ml = made(lower);
            if (ml > mu) {
                if (deletion(lower))
                    empty(lower);
                rows.erase(rows.begin() + qsizetype(i - 1));
            } else if (ml == mu) {
                if (deletion(lower) || deletion(upper))
                    empty(upper);
                rows.erase(rows.begin() + qsizetype(i));
            } else {
                if (deletion(upper))
                    empty(upper);
                rows.erase(rows.begin() + qsizetype(i));
            }
            changed = true;
            break;
        }
    }
    // Blanked rows have an empty kubun and go here, together with any remaining deletion rows.
    // Example: make 20240301 kubun 1 above make 20240302 kubun 0 leaves nothing.
    std::erase_if(rows, [&](const QStringList& r) {
        const QString k = cell(r, cDataKubun);
        return k.isEmpty() || k == u"0";
    });
}

void Srt_Uma_Training(StringGridModel& grid, TrainingKind kind, int col, bool asc)
{
    auto sort = [&](int c, bool numeric) {
        if (asc)
            Srt_Grid_Asc(grid, c, numeric);
        else
            Srt_Grid_Desc(grid, c, numeric);
    };
    // Time and name sort on their own text, and the wood centre on its key. Every other column
    // sorts the key cell to its right numerically, so the weekday column 2 sorts by column 3.
    if (col == cDate) {
        sort(cTime, false);
        sort(cDateKey, true);
    } else if (col == cTime || col == cName) {
        sort(col, false);
    } else if (col == cCentre && kind == TrainingKind::Wood) {
        sort(cCentreKey, false);
    } else {
        sort(col + 1, true);
    }
}

std::vector<QStringList> Grid_Data_Rows(const StringGridModel& grid)
{
    std::vector<QStringList> rows;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        rows.push_back(grid.rowCells(r));
    return rows;
}

QColor Weekday_Text_Color(const QString& text)
{
    // Only the exact bracketed Saturday and Sunday texts get blue and red.
    if (text == u"[土]")
        return QColor(Qt::blue);
    if (text == u"[日]")
        return QColor(Qt::red);
    return QColor(Qt::black);
}
