/*
 * Fills one window's runner arrays from a race's stored runner lines and then rates the race.
 * Mk_Race_Yoso counts the runners and sizes the set. It reads the lines that carry a horse number
 * and orders them by that number. It then hands each line to Fill_Runner_Arrays, which builds the
 * runner's past rows through Mk_Kako_Idx and copies them and the line's fields into the text
 * columns. Evaluation and marks run only for fields of more than four runners.
 */
#include "rating/race_yoso.h"

#include "platform/numfmt.h"
#include "rating/compidx.h"
#include "rating/evaluation.h"
#include "rating/figure_inputs.h"
#include "rating/past_rows.h"
#include "rating/pc_marks.h"
#include "store/code_tables.h"
#include "store/kako_idx.h"
#include "store/master_util.h"
#include "store/marks.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <algorithm>
#include <vector>

namespace {

// The race's runner lines with a horse number, at most n, in file order.
std::vector<QByteArray> raceRunnerLines(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                        const QString& RaceNum, int n)
{
    static const KeyFields race = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    static const Field umaban = SE_Layout().field(QStringLiteral("Umaban"));
    const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
    std::vector<QByteArray> lines;
    // A count of zero or less returns before the runner file is opened.
    if (n <= 0)
        return lines;
    const RunFileBytes file(Mk_SE_Path(Year, MonthDay, JyoCD));
    forEachLine(file.data(), file.size(), SE_Layout().lineLen(), [&](const char* p, qsizetype len) {
        // Lines with horse number "00" are skipped. Returning false stops the walk once n lines
        // are collected.
        if (keyEquals(p, len, race, key) && cutField(QByteArray::fromRawData(p, len), umaban) != "00")
            lines.emplace_back(p, len);
        return int(lines.size()) < n;
    });
    return lines;
}

// BaTaijyu of a past-performance row, trimmed: read from the kept parse of a row the run keeps.
QString latestWeight(const QString& row)
{
    // A row without a kept parse is read by field name from its text.
    if (const PastRow* kept = keptPastRow(row))
        return fieldText(kept->field(PastRow::BaTaijyu));
    return Trm_SJIS_Both(Get_KakoIdx_Field(row, QStringLiteral("BaTaijyu")));
}

} // namespace

QString Cnv_Odds_Text(const QString& Odds, const QString& IJyoCD)
{
    // IJyoCD is tested before the odds text, so a scratched or excluded runner gets its label
    // whatever its odds field holds.
    if (IJyoCD == u"1")
        return QStringLiteral("取消");
    if (IJyoCD == u"2" || IJyoCD == u"3")
        return QStringLiteral("除外");
    if (Odds == u"----")
        return QStringLiteral("取消");
    if (numfmt::strToIntDef(Odds, 0) == 0)
        return QString();
    // The odds are in tenths: "0035" gives left(3) "003", which is 3, and mid(3,1) "5", so the
    // text is "3.5". Zero or a text that is no number has already returned empty.
    return QString::number(numfmt::strToIntDef(Odds.left(3), 0)) + u'.' + Odds.mid(3, 1);
}

void Fill_Runner_Arrays(const QString& WindowId, int p, const QByteArray& Line, const QString& Year,
                        const QString& MonthDay, const QString& RaceNum, const QString& JyoCD, const QString& GradeCD,
                        const QString& JyokenCD5, const QString& SyubetuCD, const QString& CourseKey)
{
    // The runner-line fields of the columns, resolved once.
    enum { KettoNum, Ninki, Odds, IJyoCD, UserYoso, Umaban, BaTaijyu, KisyuCode, KisyuCodeBefore, ChokyosiCode, SexCD,
           Barei, Futan };
    static const KeyFields fields = fieldsOf(SE_Layout(), {"KettoNum", "Ninki", "Odds", "IJyoCD", "UserYoso", "Umaban",
                                                           "BaTaijyu", "KisyuCode", "KisyuCodeBefore", "ChokyosiCode",
                                                           "SexCD", "Barei", "Futan"});
    RaceArrays& a = raceArrays(WindowId);
    auto field = [&](int f) { return fieldText(trimmedField(Line.constData(), Line.size(), fields[f])); };
    const QString kettoNum = field(KettoNum);
    a.KettoNum[p] = kettoNum;
    a.Ninki[p] = field(Ninki);
    a.Odds[p] = Cnv_Odds_Text(field(Odds), field(IJyoCD));
    // Mk_Kako_Idx takes the 1-based position. The columns of past rows, last weight and averages
    // are read after this call, so the globals they read must hold this runner's values by then.
    Mk_Kako_Idx(WindowId, Year, MonthDay, p + 1, GradeCD, JyokenCD5, SyubetuCD, CourseKey, kettoNum, RaceNum, JyoCD);

    auto col = [&](int c) -> QString& { return a.Cols[c][p]; };
    col(1) = Cnv_Code_Mark(field(UserYoso));
    col(2) = field(Umaban);
    for (int k = 0; k < kKakoSlots; ++k)
        col(3 + k) = gKakoIdx.value(k);
    col(13) = field(BaTaijyu);
    col(14) = latestWeight(gKakoIdx.value(0));
    col(15) = field(KisyuCode);
    col(16) = field(KisyuCodeBefore);
    col(17) = field(ChokyosiCode);
    // Sex name and age are each padded to two Shift-JIS bytes, giving the bytes 1-2 and 3-4 that
    // RunnerInput reads.
    col(18) = Pad_SJIS_Right(Cnv_SexCD_Name(field(SexCD)), 2) + Pad_SJIS_Right(field(Barei), 2);
    // Futan is stored in tenths: "550" shows as 55 and "555" as 55.5.
    col(19) = numfmt::formatGeneral(numfmt::strToIntDef(field(Futan), 0) / 10.0);
    // A mean of zero or less shows as "--". A pace time below 1 shows as "***".
    col(20) = gAvgJyuni4c > 0 ? numfmt::formatFixed(gAvgJyuni4c, 1) : QStringLiteral("--");
    col(21) = gAvgPaceTime < 1 ? QStringLiteral("***") : QString::number(gAvgPaceTime);
}

void Mk_Race_Yoso(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                  const QString& RaceNum, const QString& CourseText, const QString& Going, const QString& JyokenCD5,
                  const QString& GradeCD, const QString& JyuryoCD, const QString& SyubetuCD, const QString& KigoCD,
                  const QString& Ryakusyo6)
{
    // The cache lives for the whole run, covering the reads of every runner, the evaluation and
    // the marks.
    const StoreRunCache cache;
    Load_CompIdx_Set();
    const int n = Count_SE_Uma(Year, MonthDay, JyoCD, RaceNum);
    Init_Race_Arrays(WindowId, n);
    // The course key is the first 8 Shift-JIS bytes of the course text, trimmed: "芝1600" stays as
    // it is.
    const QString courseKey = Trm_SJIS_Both(Cpy_SJIS_Str(CourseText, 1, 8));

    std::vector<QByteArray> lines = raceRunnerLines(Year, MonthDay, JyoCD, RaceNum, n);
    auto umaban = [](const QByteArray& line) {
        return numfmt::strToIntDef(Trm_Ansi_Both(Get_SE_FieldA(line, QStringLiteral("Umaban"))), 0);
    };
    // The sort is stable, so equal horse numbers keep file order. An Umaban that is no number
    // reads as 0 and sorts first.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const QByteArray& a, const QByteArray& b) { return umaban(a) < umaban(b); });

    // Only the lines read are filled. With fewer lines than the counted n, the remaining positions
    // keep what Init_Race_Arrays gave them.
    for (int p = 0; p < int(lines.size()); ++p)
        Fill_Runner_Arrays(WindowId, p, lines[size_t(p)], Year, MonthDay, RaceNum, JyoCD, GradeCD, JyokenCD5, SyubetuCD,
                           courseKey);

    // n is the count from Count_SE_Uma, not the number of lines read. Set_PC_Marks also receives
    // this n as the field size.
    if (n > 4) {
        Eval_Runners(WindowId, Year, MonthDay, JyoCD, RaceNum, courseKey, Going, GradeCD, JyokenCD5, SyubetuCD, KigoCD,
                     JyuryoCD, Ryakusyo6);
        Set_PC_Marks(WindowId, Year, MonthDay, JyoCD, RaceNum, courseKey, Going, GradeCD, JyokenCD5, SyubetuCD, KigoCD,
                     n);
    }
}
