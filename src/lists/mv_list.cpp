/*
 * Builds the rows of the training video list. The race weekend and the Tuesday after it come from
 * a date and a weekday number. The horse's race is the first qualifying entry of its race index.
 * Mk_MvList_Row merges that race's SE line with the horse's UM line and, when the horse raced, its
 * CK line. Srt_MvList orders the grid by the code or key columns beside the shown ones.
 */
#include "lists/mv_list.h"

#include "lists/cho_kana.h"
#include "lists/list_helpers.h"
#include "lists/uma_search.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "rating/eval_helpers.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/horseindex.h"
#include "store/horsemaster.h"
#include "store/placing.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <QDate>

namespace {

QDate parseDate(const QString& d)
{
    // Only the first 8 characters count. Text that is not a real yyyyMMdd date gives an invalid
    // QDate.
    return QDate::fromString(d.left(8), QStringLiteral("yyyyMMdd"));
}

QString dateText(const QDate& d)
{
    return numfmt::zeroPad(d.year(), 4) + numfmt::zeroPad(d.month(), 2) + numfmt::zeroPad(d.day(), 2);
}

QString dotted(const QString& d)
{
    return d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2);
}

} // namespace

QString Get_KaisaiDays(const QString& Date, const QString& Weekday)
{
    const QDate d = parseDate(Date);
    if (!d.isValid())
        return QString();
    // These are day offsets to the weekend's Saturday: Monday ("1") goes back 2 days, Wednesday
    // ("3") goes forward 3. An unknown weekday adds 1 day.
    static const QHash<QString, int> toSaturday = {{"6", 0}, {"7", -1}, {"1", -2}, {"2", -3},
                                                   {"3", 3}, {"4", 2},  {"5", 1}};
    const QDate sat = d.addDays(toSaturday.value(Weekday, 1));
    return dateText(sat) + dateText(sat.addDays(1));
}

QString Get_TueDate(const QString& Date, const QString& Weekday)
{
    const QDate d = parseDate(Date);
    if (Weekday != u"6" || !d.isValid())
        return Date;
    return dateText(d.addDays(3));
}

QByteArray Get_SyusoYotei(const QString& KettoNum, const QString& Limit)
{
    // Index entries are 10 characters each and are read in order. The first whose leading 8
    // characters, as a number, do not exceed Limit is looked up by its three parts. A blank entry
    // ends the search.
    const QString list = Get_URDidx(KettoNum);
    const int limit = numfmt::strToIntDef(Limit, 0);
    for (qsizetype at = 0; at < list.size(); at += 10) {
        const QString entry = list.mid(at, 10).trimmed();
        if (entry.isEmpty())
            break;
        if (numfmt::strToIntDef(entry.left(8), 0) > limit)
            continue;
        return Fnd_SE_RecByJyoKetto(entry.left(4), entry.mid(4, 4), entry.mid(8, 2), KettoNum);
    }
    return QByteArray();
}

QStringList Mk_MvList_Row(const QString& Date, const QString& KettoNum, const QString& Limit, int Year,
                          const ChoKanaTable& kana)
{
    const QByteArray se = Get_SyusoYotei(KettoNum, Limit);
    const QByteArray um = Fnd_UM_Rec(KettoNum);
    auto s = [&](const char* name) { return lineField(se, Get_SE_FieldA, name); };
    auto u = [&](const char* name) { return lineField(um, Get_UM_FieldA, name); };
    // The horse as entered for the race, else as its UM line has it.
    auto horse = [&](const char* name, const char* nullCode) {
        const QString v = s(name);
        return v.isEmpty() || v == QLatin1String(nullCode) ? u(name) : v;
    };
    const QString sex = horse("SexCD", "0");
    const QString colour = horse("KeiroCD", "00");
    const QString trainer = horse("ChokyosiRyakusyo", "");
    const QString trainerCode = horse("ChokyosiCode", "00000");
    const QString tozai = horse("TozaiCD", "0");
    // The age counts from the first 4 characters of KettoNum: Year 2024 with a KettoNum starting
    // "2021" gives 3.
    const QString age = QString::number(Year - numfmt::strToIntDef(KettoNum.left(4), 0));

    const QString raceYear = s("Year"), monthDay = s("MonthDay"), jyo = s("JyoCD"), raceNum = s("RaceNum");
    const QString raceDate = raceYear + monthDay;
    // A race counts only if the SE line has a date and Get_Days_Diff from it to Limit is at most
    // 7. Otherwise the race columns get placeholders and column 25 stays empty.
    const bool raced = !raceDate.isEmpty() && Get_Days_Diff(raceDate, Limit) <= 7;

    QStringList r(kMvListCols);
    const QString week = Cnv_Date_Weekday(Date);
    r[0] = dotted(Date);
    r[1] = Date;
    r[2] = u'[' + week + u']';
    r[3] = Cnv_Weekday_Num(week);
    r[4] = Date + KettoNum;
    r[5] = u("Bamei");
    r[6] = KettoNum;
    r[7] = Cnv_SexCD_Name(sex) + age;
    r[8] = sex;
    r[9] = age;
    r[10] = Cnv_KeiroCD_Short(colour);
    r[11] = colour;
    r[12] = trainer;
    r[13] = kana.Get_ChoKana(trainerCode);
    r[14] = trainerCode;
    r[15] = Cnv_TozaiCD_Name(tozai);
    r[16] = tozai;
    if (raced) {
        r[19] = raceYear + u'.' + monthDay.left(2) + u'.' + monthDay.right(2);
        r[20] = raceDate;
        r[21] = Cnv_JyoCD_Name(jyo).trimmed();
        r[22] = jyo;
        r[23] = raceNum;
        const QString name = s("Ryakusyo6");
        r[24] = name.isEmpty() ? Cnv_Class_Kyu(s("SyubetuCD"), s("JyokenCD5"), raceDate) : name;
        r[25] = raceDate + jyo + raceNum;
    } else {
        r[19] = QStringLiteral("[出走なし]");
        r[20] = QStringLiteral("000000");
        r[21] = QStringLiteral("----");
        r[22] = QStringLiteral("00");
        r[23] = QStringLiteral("--");
        r[24] = QStringLiteral("----");
    }
    // Without a CK line, the prize falls back to the UM line's total and is shown with a leading
    // '*'. Column 18 keeps the sort key of the same units.
    const QByteArray ck = raced ? Fnd_CK_Rec(raceYear, monthDay, jyo, raceNum, KettoNum) : QByteArray();
    const QByteArray units =
        (!ck.isEmpty() ? lineField(ck, Get_CK_FieldA, "RuikeiSyutokuHeichi") : u("RuikeiSyutokuHeichi")).toLatin1();
    const QString prize = Fmt_Prize_Man(units);
    r[17] = ck.isEmpty() ? u'*' + prize : prize;
    r[18] = Prize_Sort_Key(units);
    return r;
}

void Srt_MvList(StringGridModel& grid, int col, bool asc)
{
    // Each case runs its sorts in turn, ending on the column that sets the main order. Column 0
    // ends on the date text in column 1, column 19 on the race date in column 20, and column 7 on
    // the age number in column 9. Other columns sort column col + 1 as numbers.
    switch (col) {
    case 0:
        Srt_Grid_Dir(grid, 5, false, asc);
        Srt_Grid_Dir(grid, 16, true, asc);
        Srt_Grid_Dir(grid, 1, true, asc);
        break;
    case 5:
    case 23:
    case 24:
        Srt_Grid_Dir(grid, col, false, asc);
        break;
    case 7:
        Srt_Grid_Dir(grid, 8, false, asc);
        Srt_Grid_Dir(grid, 9, true, asc);
        break;
    case 12:
        Srt_Grid_Dir(grid, 13, false, asc);
        break;
    case 19:
        Srt_Grid_Dir(grid, 23, false, asc);
        Srt_Grid_Dir(grid, 22, true, asc);
        Srt_Grid_Dir(grid, 20, true, asc);
        break;
    default:
        Srt_Grid_Dir(grid, col + 1, true, asc);
        break;
    }
}
