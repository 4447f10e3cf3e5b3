/*
 * Builds the meeting-date list for one year from that year's race store files. Each race line goes
 * through takeRace, which groups races by month-day in the order the days are first seen. For each
 * racecourse of a day, takeRace keeps the race ranked highest by Get_Race_Rank. dayRow turns each
 * day into one grid row, and Dsp_DateList writes the rows and sorts them newest first on the
 * yyyymmdd column; Sel_Date_Row depends on that order. Set_Year_List and Sel_Year_Index pick the
 * year folder that is read.
 */
#include "racecard/dtlist.h"

#include "platform/eventpump.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/master_util.h"
#include "store/race.h"
#include "store/text_helpers.h"

#include <QDir>
#include <QHash>

#include <array>

namespace {

// Racecourse codes 1..kCourses go to array slots 0..kCourses-1; takeRace drops lines with any
// other code.
constexpr int kCourses = 10;

// One race day of the year: per JRA racecourse (codes 1-10) the main race so far.
struct Day {
    // The "mmdd" text of the MonthDay field, which is also the day's key in takeRace's index.
    QByteArray monthDay;
    // Whether a course has a race that day; rank and name of a slot count only where this is set.
    std::array<bool, kCourses> taken{};
    std::array<int, kCourses> rank{};
    std::array<QByteArray, kCourses> name; // Ryakusyo10, trimmed
};

// Text that strToIntDef cannot read becomes 0. takeRace then rejects it as a course code, and
// Get_Race_Rank maps it to rank 0.
int toInt(QByteArrayView b)
{
    return numfmt::strToIntDef(QString::fromLatin1(b), 0);
}

struct RaDtFields {
    Field DataKubun, JyoCD, MonthDay, JyokenCD5, GradeCD, Ryakusyo10;
};

const RaDtFields& raDt()
{
    // The field positions are looked up by name once and kept in a function-local static, so every
    // later line reuses them.
    static const RaDtFields f = [] {
        const Layout& l = RA_Layout();
        auto g = [&](const char* n) { return l.field(QString::fromLatin1(n)); };
        return RaDtFields{g("DataKubun"), g("JyoCD"), g("MonthDay"), g("JyokenCD5"), g("GradeCD"), g("Ryakusyo10")};
    }();
    return f;
}

// Takes a race into its day: a course without a race takes it, a course with one only a named race
// of strictly higher rank (so of two equal races the first stays).
void takeRace(QList<Day>& days, QHash<QByteArray, qsizetype>& index, const char* p, qsizetype n)
{
    const RaDtFields& f = raDt();
    const QByteArrayView kubun = trimmedField(p, n, f.DataKubun);
    // Lines whose DataKubun is "0" or "9" add nothing to the list.
    if (kubun == "0" || kubun == "9")
        return;
    const int jyo = toInt(trimmedField(p, n, f.JyoCD));
    if (jyo < 1 || jyo > kCourses)
        return;
    const QByteArray monthDay = trimmedField(p, n, f.MonthDay).toByteArray();
    const int rank = Get_Race_Rank(toInt(trimmedField(p, n, f.JyokenCD5)),
                                   QString::fromLatin1(trimmedField(p, n, f.GradeCD)));
    const QByteArrayView name = trimmedField(p, n, f.Ryakusyo10);

    // index maps monthDay to its position in days, so later lines of the same day find the entry.
    // Example: lines for 0105, 0106, 0105 give days [0105, 0106] and index {0105: 0, 0106: 1}.
    qsizetype at = index.value(monthDay, -1);
    if (at < 0) {
        at = days.size();
        index.insert(monthDay, at);
        days.append(Day{monthDay, {}, {}, {}});
    }
    Day& d = days[at];
    const int c = jyo - 1;
    // An unnamed race can only fill an empty course. Example: course 5 holds a named rank-3 race;
    // a rank-5 race with an empty Ryakusyo10 leaves it alone, while a named rank-5 race replaces
    // it.
    if (!d.taken[c] || (d.rank[c] < rank && !name.isEmpty())) {
        d.taken[c] = true;
        d.rank[c] = rank;
        d.name[c] = name.toByteArray();
    }
}

// Example: year "2024", day "0105", courses 6 and 9 taken. This gives "01/05", "20240105", the
// weekday, and "0609" in column 3. Columns 4/5 hold course 6's name and race, columns 6/7 hold
// course 9's, and columns 8/9 stay empty.
QStringList dayRow(const QString& year, const Day& d)
{
    const QString md = QString::fromLatin1(d.monthDay);
    QStringList row(kDtListCols);
    row[0] = md.left(2) + u'/' + md.mid(2, 2);
    row[1] = year + md;
    row[2] = Cnv_Date_Weekday(year + md);
    int pair = 0;
    // The loop stops after three pairs, so a fourth taken course is left out of both column 3 and
    // the name columns.
    for (int c = 0; c < kCourses && pair < 3; ++c) {
        if (!d.taken[c])
            continue;
        const QString code = numfmt::zeroPad(c + 1, 2);
        row[3] += code;
        row[4 + 2 * pair] = Cnv_JyoCD_Name(code);
        row[5 + 2 * pair] = d.name[c].isEmpty() ? QStringLiteral("<一般戦>") : Cnv_SJIS_Uni(d.name[c]);
        ++pair;
    }
    return row;
}

} // namespace

// Class 999 is graded by GradeCD from 10 down to 6, and an unknown letter gives 0. Other classes
// are ranked by code range. Example: (999, "B") gives 9, (16, "") gives 5, (703, "") gives 2, and
// (1, "") gives 0.
int Get_Race_Rank(int JyokenCD5, const QString& GradeCD)
{
    if (JyokenCD5 == 999) {
        if (GradeCD == u"A" || GradeCD == u"F")
            return 10;
        if (GradeCD == u"B" || GradeCD == u"G")
            return 9;
        if (GradeCD == u"C" || GradeCD == u"H")
            return 8;
        if (GradeCD == u"D")
            return 7;
        if (GradeCD == u"L" || GradeCD == u"E")
            return 6;
        return 0;
    }
    if (JyokenCD5 >= 11 && JyokenCD5 <= 700)
        return 5;
    if (JyokenCD5 >= 6 && JyokenCD5 <= 10)
        return 4;
    if (JyokenCD5 >= 2 && JyokenCD5 <= 5)
        return 3;
    if (JyokenCD5 == 703)
        return 2;
    if (JyokenCD5 == 701 || JyokenCD5 == 702)
        return 1;
    return 0;
}

QStringList Set_Year_List()
{
    QStringList years;
    const QStringList dirs = QDir(gDataDir + QStringLiteral("RA/"))
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& d : dirs)
        if (numfmt::strToIntDef(d, 0) > 0)
            years << d;
    return years;
}

int Sel_Year_Index(const QStringList& years, const QString& year)
{
    if (const qsizetype i = years.indexOf(year); i >= 0)
        return int(i);
    if (years.isEmpty())
        return -1;
    // The first and last comparisons assume years are ascending, which the name order gives for
    // years of equal length. Example: with ["2020", "2022"], "2019" gives 0, "2023" gives 1 and
    // "2021" gives -1.
    const int y = numfmt::strToIntDef(year, 0);
    if (y < numfmt::strToIntDef(years.first(), 0))
        return 0;
    if (y > numfmt::strToIntDef(years.last(), 0))
        return int(years.size() - 1);
    return -1;
}

QStringList Dsp_DateList(StringGridModel& grid, const QString& year)
{
    QList<Day> days;
    QHash<QByteArray, qsizetype> index;
    QStringList unreadable;
    QStringList files;
    // Only the store files matching "*0.sdt" in the year's folder are read.
    Get_FileList(gDataDir + QStringLiteral("RA/") + year + u'/', files, QStringLiteral("*0.sdt"), false);
    // pump() is called for every line, and the throttle decides when pending events are actually
    // processed.
    eventpump::Throttled pump(25, false);
    for (const QString& path : std::as_const(files)) {
        try {
            const StoreFileView file(path);
            forEachLine(file.data(), file.size(), RA_Layout().lineLen(), [&](const char* p, qsizetype n) {
                pump.pump();
                if (n > 0)
                    takeRace(days, index, p, n);
                // Returning true keeps forEachLine going to the next line; empty lines are skipped
                // just above.
                return true;
            });
        } catch (const StoreError&) {
            // The file is recorded and the scan goes on with the next file. Races taken from this
            // file before the error stay in days.
            unreadable << path;
        }
    }

    // There is always at least one data row below the heading. With no days, row 1 gets an empty
    // cell list; with 40 days, the grid gets 41 rows.
    grid.setRowCount(int(qMax<qsizetype>(days.size(), 1)) + 1);
    for (int r = 1; r < grid.RowCount(); ++r)
        grid.setRowCells(r, r <= days.size() ? dayRow(year, days[r - 1]) : QStringList());
    // Sorting on column 1 (yyyymmdd) puts the newest day first, whatever order the days were found
    // in.
    Srt_Grid_Desc(grid, 1, false);
    return unreadable;
}

int Sel_Date_Row(const StringGridModel& grid, const QString& target)
{
    // Newest first: the first day not later than the target, or the last row; when that day is
    // earlier, the day above it is the nearest later one.
    const int last = qMax(grid.RowCount() - 1, 1);
    for (int r = 1; r < last; ++r) {
        const QString d = grid.Cells(1, r).trimmed();
        // Equal-length yyyymmdd strings compare in date order. Example: rows 20240107, 20240105,
        // 20240103 with target 20240106 stop at row 2 (05) and return row 1 (07), the nearest
        // later day.
        if (d <= target)
            return d < target && r > 1 ? r - 1 : r;
    }
    return grid.Cells(1, last).trimmed() < target && last > 1 ? last - 1 : last;
}

QColor Weekday_Font_Color(const QString& weekday)
{
    if (weekday == u"土")
        return Qt::blue;
    if (weekday == u"日")
        return Qt::red;
    return Qt::black;
}
