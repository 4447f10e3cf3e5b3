/*
 * Builds the WF payout list of one year. WF_Year_List gives the years that have a file, newest
 * first. Ld_WFList_Rows turns each payout entry of the kept lines into a row of display texts and
 * their sort keys, with the five races' names and keys. Srt_WFList sorts on those keys. WFMarkRun
 * rates each race at most once through its rater and matches each winning number with that race's
 * mark, giving the mark text and sort key of a row.
 */
#include "lists/wf_list.h"

#include "lists/list_helpers.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "rating/globals.h"
#include "rating/race_yoso.h"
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
#include "store/win5.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

QString raField(const QByteArray& line, const char* name)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_RA_FieldA(line, QLatin1String(name))));
}

// index picks one occurrence of a repeated field such as RaceInfo or PayInfo.
QString wfField(const QByteArray& line, const char* name, int index = 0)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_WF_FieldA(line, QLatin1String(name), index, QString())));
}

QString withCommas(const QString& amount, const QString& unit)
{
    return Fmt_Num_Comma(amount, 0) + unit;
}

// The hidden sort key of an amount: 64-bit, "0" when it is not a number.
QString amountKey(const QString& amount)
{
    return QString::number(numfmt::strToInt64Def(amount, 0));
}

// The going name of a stored race by its surface; "--" for an unknown surface.
QString goingName(const QString& surface, const QString& trackCD, const QString& siba, const QString& dirt)
{
    // For 障 the track code decides: 52 reads the dirt going, any other code the turf going.
    if (surface == u"芝")
        return Cnv_BabaCD_Name(siba);
    if (surface == u"ダ")
        return Cnv_BabaCD_Name(dirt);
    if (surface == u"障")
        return Cnv_BabaCD_Name(numfmt::strToIntDef(trackCD, 0) == 52 ? dirt : siba);
    return QStringLiteral("--");
}

} // namespace

QStringList WF_Year_List()
{
    QStringList files, years;
    Get_FileList(gDataDir + QStringLiteral("WF/"), files, QStringLiteral("*.sdt"), false);
    for (const QString& path : std::as_const(files)) {
        const QString name = QFileInfo(path).fileName();
        // The year is the four characters after "WF", for example "WF2023.sdt" gives "2023".
        if (!name.startsWith(QLatin1String("WF")) || !name.endsWith(QLatin1String(".sdt")))
            continue;
        const QString year = name.mid(2, 4).trimmed();
        if (!year.isEmpty())
            years << year;
    }
    // Years are four-digit strings, so descending text order is also descending numeric order.
    std::sort(years.begin(), years.end(), [](const QString& a, const QString& b) { return a > b; });
    return years;
}

QString Get_RaceName6(const QString& Key)
{
    // Key layout: year 0–3, month-day 4–7, then two characters at 8 and two at 10; a missing RA
    // record gives an empty name.
    const QByteArray ra = Fnd_RA_Rec(Key.mid(0, 4), Key.mid(4, 4), Key.mid(8, 2), Key.mid(10, 2));
    return ra.isEmpty() ? QString() : raField(ra, "Ryakusyo6");
}

QString Get_Ninki_Umaban(const QString& Key, const QString& Umaban)
{
    // A one-digit number is padded, "7" becomes "07", before the runner lookup; no runner or an
    // unreadable Ninki gives "0".
    const QString uma = Umaban.size() < 2 ? u'0' + Umaban : Umaban;
    const QByteArray se = Fnd_SE_RecByUmaban(Key.mid(0, 4), Key.mid(4, 4), Key.mid(8, 2), Key.mid(10, 2), uma);
    if (se.isEmpty())
        return QStringLiteral("0");
    return QString::number(numfmt::strToIntDef(Trm_Ansi_Both(Get_SE_FieldA(se, QStringLiteral("Ninki"))), 0));
}

std::vector<QStringList> Ld_WFList_Rows(const QString& Year)
{
    std::vector<QStringList> rows;
    const QString path = Mk_WF_Path(Year);
    if (path.isEmpty())
        return rows;
    const StoreRunCache cache; // the race and runner files of a year are looked up many times
    const Field payInfo = WF_Layout().field(QStringLiteral("PayInfo"));
    forEachWholeLine(path, WF_Layout().lineLen(), [&](const QByteArray& line) {
        const QString kubun = wfField(line, "DataKubun");
        // Lines with any other DataKubun add no rows.
        if (kubun != u"3" && kubun != u"7")
            return;
        const QString year = wfField(line, "Year"), monthDay = wfField(line, "MonthDay");
        const QString day = year + monthDay;
        const QString sold = wfField(line, "Hatsubai_Hyo"), carry = wfField(line, "COZanDaka");
        QStringList keys, names;
        for (int i = 0; i < 5; ++i) {
            const QString info = wfField(line, "RaceInfo", i);
            // Builds the 12-character key that Get_RaceName6 and rate() read, from characters 0–1
            // and 6–7 of RaceInfo.
            const QString key = day + info.mid(0, 2) + info.mid(6, 2);
            QString name = Get_RaceName6(key).trimmed();
            // Without a short race name, the class's short name stands in.
            if (name.isEmpty()) {
                const QByteArray ra = Fnd_RA_Rec(year, monthDay, info.mid(0, 2), info.mid(6, 2));
                name = Cnv_Class_Short(raField(ra, "SyubetuCD"), raField(ra, "JyokenCD5"), day);
            }
            keys << key;
            names << name;
        }
        // At most payInfo.count entries are read, and the first empty entry ends the list.
        for (int e = 0; e < payInfo.count; ++e) {
            const QString entry = wfField(line, "PayInfo", e);
            if (entry.isEmpty())
                break;
            QStringList numbers, pops, popKey;
            int popSum = 0;
            for (int i = 0; i < 5; ++i) {
                // Characters 0–9 of an entry hold five two-digit numbers; 10–18 hold the payout
                // and 19–28 the tickets.
                const int uma = numfmt::strToIntDef(entry.mid(2 * i, 2), 0);
                numbers << Pad_SJIS_Left(QString::number(uma), 2);
                // A number of 0 has no popularity; it adds 0 to the sum and "00" to the key.
                const QString pop = uma > 0 ? Get_Ninki_Umaban(keys[i], QString::number(uma)) : QString();
                pops << Pad_SJIS_Left(pop, 2);
                popSum += numfmt::strToIntDef(pop, 0);
                // For example, popularities 1, 3, 12, 2, 5 give the text key "0103120205".
                popKey << numfmt::zeroPad(numfmt::strToIntDef(pop, 0), 2);
            }
            const QString payout = entry.mid(10, 9).trimmed(), tickets = entry.mid(19, 10).trimmed();
            // Columns 0–14: kind, date text, date key, numbers, then four amount text/key pairs,
            // popularities, their sum and their joined key.
            QStringList row = {kubun,
                               year + u'.' + monthDay.left(2) + u'.' + monthDay.mid(2, 2),
                               day,
                               numbers.join(u'-'),
                               withCommas(payout, QStringLiteral("円")),
                               amountKey(payout),
                               withCommas(tickets, QStringLiteral("票")),
                               amountKey(tickets),
                               withCommas(sold, QStringLiteral("票")),
                               amountKey(sold),
                               withCommas(carry, QStringLiteral("円")),
                               amountKey(carry),
                               pops.join(u'-'),
                               QString::number(popSum),
                               popKey.join(QString())};
            // Columns 15–24 hold each race's name and key in turn.
            for (int i = 0; i < 5; ++i)
                row << names[i] << keys[i];
            // Columns 25 and 26 start empty; the header sort of 25 reads 26.
            row << QString() << QString();
            rows.push_back(row);
        }
    });
    return rows;
}

void Srt_WFList(StringGridModel& grid, GridSort s)
{
    auto sort = [&](int col, bool numeric, bool asc) { Srt_Grid_Dir(grid, col, numeric, asc); };
    switch (s.col) {
    // These shown columns sort numerically on the key column to their right.
    case 1:
    case 4:
    case 6:
    case 8:
    case 10:
        sort(s.col + 1, true, s.asc);
        break;
    // The sum is applied last, so it decides the order, and the joined popularity key orders equal
    // sums.
    case 12:
        sort(14, false, s.asc);
        sort(13, true, s.asc);
        break;
    case 25:
        // Inverted: the first (descending) double-click puts the fewest misses and best marks first.
        sort(26, false, !s.asc);
        break;
    default:
        sort(s.col, false, s.asc);
        break;
    }
}

// With no rater given, Mk_Race_Yoso rates the races.
WFMarkRun::WFMarkRun(RaceRater rater) : m_rater(rater ? std::move(rater) : RaceRater(Mk_Race_Yoso)) {}

const WFMarkRun::Runners& WFMarkRun::rate(const QString& key)
{
    // Each race key is rated at most once per object; later rows reuse the stored runners.
    auto it = m_rated.find(key);
    if (it != m_rated.end())
        return *it;
    Runners runners;
    const QString year = key.mid(0, 4).trimmed(), monthDay = key.mid(4, 4).trimmed(), jyo = key.mid(8, 2).trimmed(),
                  raceNum = key.mid(10, 2).trimmed();
    const QByteArray ra = Fnd_RA_Rec(year, monthDay, jyo, raceNum);
    const QString track = raField(ra, "TrackCD");
    const QString course = Cnv_TrackCD_Short(track, raField(ra, "Kyori"));
    // The rater leaves its results in gWorkCols, so old results are cleared first; marks are read
    // from column 0 and numbers from column 2.
    for (QStringList& col : gWorkCols)
        col.clear();
    try {
        m_rater(QStringLiteral("frmWFList"), year, monthDay, jyo, raceNum, course,
                goingName(course.left(1), track, raField(ra, "SibaBabaCD"), raField(ra, "DirtBabaCD")),
                raField(ra, "JyokenCD5"), raField(ra, "GradeCD"), raField(ra, "JyuryoCD"), raField(ra, "SyubetuCD"),
                raField(ra, "KigoCD"), raField(ra, "Ryakusyo6"));
        const QStringList marks = gWorkCols.value(0), numbers = gWorkCols.value(2);
        for (int p = 0; p < numbers.size(); ++p)
            runners.append({numbers[p].trimmed(), marks.value(p).trimmed()});
    } catch (const std::exception&) {
        // A race that cannot be rated (its runner file unreadable) gives no runners.
        runners.clear();
    }
    // A race that failed is stored with no runners too, so it is not rated again.
    return *m_rated.insert(key, runners);
}

WFMarkRun::Marks WFMarkRun::rowMarks(const QString& Combination, const QStringList& Keys)
{
    Marks m;
    QString codes;
    int marked = 0;
    for (int i = 1; i <= 5; ++i) {
        const QString key = Keys.value(i - 1).trimmed();
        if (key.isEmpty())
            continue;
        const Runners& runners = rate(key);
        // The winner is the two characters at 0, 3, 6, 9 and 12 of "nn-nn-…", zero-padded: " 7"
        // gives "07".
        const QString winner = numfmt::zeroPad(numfmt::strToIntDef(Combination.mid(3 * i - 3, 2).trimmed(), 0), 2);
        for (const auto& [number, mark] : runners) {
            if (number != winner)
                continue;
            QString code = QStringLiteral("99");
            // A mark equal to gYsMark[1] to [8] gets code 01 to 08 and counts as marked; any other
            // mark, or an empty one, gets 99.
            for (int k = 1; k <= 8; ++k)
                if (!mark.isEmpty() && gYsMark[k].trimmed() == mark) {
                    code = numfmt::zeroPad(k, 2);
                    ++marked;
                    break;
                }
            // A race whose winner has no runner entry adds neither a mark nor a code.
            m.marks += mark.isEmpty() ? QStringLiteral("－") : mark;
            codes += code;
            break;
        }
    }
    // The first digit is 9 minus the number of marked winners; marks 01, 02, 99, 03, 99 give "6" +
    // "0102990399".
    m.key = QString::number(9 - marked) + codes;
    return m;
}
