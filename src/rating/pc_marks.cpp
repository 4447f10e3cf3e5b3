/*
 * Sets the computer's marks for one window's race. Mark 1 goes to the unscratched runner with the
 * highest score. Each further mark goes to the unscratched runner, with BestIdx at least -99, that
 * is highest on one of the five ranking keys, picked per mark by keyOfMark. Marked runners drop to
 * -150 in working copies of the score and keys, so no runner is marked twice.
 */
#include "rating/pc_marks.h"

#include "platform/numfmt.h"
#include "rating/compidx.h"
#include "store/globals.h"

#include <algorithm>

namespace {

bool scratched(const QString& odds)
{
    const QString t = odds.trimmed();
    return t == u"取消" || t == u"除外";
}

// Number of marks after mark 1 by field size, before the cap of gMarkNum.
int furtherMarks(int n, const QString& firstOdds)
{
    if (n <= 5)
        return 2;
    if (n <= 8)
        return 3;
    if (n <= 11)
        return 4;
    if (n <= 13)
        return 5;
    if (n <= 16)
        return 6;
    if (!gOddAdd)
        return 7;
    const double odds = numfmt::strToFloatDef(firstOdds, 0);
    // Over 16 runners with gOddAdd set, a first-mark odds of, say, "2.3" gives 7 further marks,
    // while "3.0" or an unreadable text gives 6.
    return odds > 0.1 && odds <= 2.5 ? 7 : 6;
}

// The key (0-based) that picks mark r + 1, r = 1 .. N.
int keyOfMark(int N, int r)
{
    static const int byN[][7] = {
        {0, 1},                // N 1 or 2
        {0, 1, 2, 4},          // N 3 or 4
        {0, 1, 2, 3, 4},       // N 5
        {0, 1, 2, 2, 3, 4, 4}, // N 6 or 7
    };
    // N is at most 7, since furtherMarks never exceeds 7. So N 6 picks row 3, and its mark 7 (r =
    // 6) is ranked by key 4.
    const int row = N <= 2 ? 0 : N <= 4 ? 1 : N == 5 ? 2 : 3;
    return byN[row][r - 1];
}

} // namespace

void Set_PC_Marks(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                  const QString& RaceNum, const QString& CourseKey, const QString& Going, const QString& GradeCD,
                  const QString& JyokenCD5, const QString& SyubetuCD, const QString& KigoCD, int n)
{
    Q_UNUSED(Year);
    Q_UNUSED(MonthDay);
    Q_UNUSED(JyoCD);
    Q_UNUSED(RaceNum);
    Q_UNUSED(CourseKey);
    Q_UNUSED(Going);
    Q_UNUSED(GradeCD);
    Q_UNUSED(JyokenCD5);
    Q_UNUSED(SyubetuCD);
    Q_UNUSED(KigoCD);
    RaceArrays& a = raceArrays(WindowId);
    const int runners = std::min<qsizetype>(n, a.Score.size());
    QStringList& marks = a.Cols[0];
    for (int i = 0; i < runners; ++i)
        marks[i].clear();

    // Working copies: a marked runner's score and keys drop to -150.
    QList<int> score = a.Score.mid(0, runners);
    QList<int> key[5];
    for (int k = 0; k < 5; ++k)
        key[k] = a.Key[k].mid(0, runners);
    auto takeOut = [&](int i) {
        score[i] = -150;
        for (QList<int>& k : key)
            k[i] = -150;
    };

    // Without any runner with a BestIdx above -150, column 0 stays cleared and no runner is
    // marked.
    if (std::none_of(a.BestIdx.begin(), a.BestIdx.begin() + runners, [](int b) { return b > -150; }))
        return;

    int first = -1;
    for (int i = 0, top = -150; i < runners; ++i) {
        // The comparison is strict and starts at -150, so a score of -150 or less is never picked,
        // and a tie goes to the lower position.
        if (!scratched(a.Odds.value(i)) && score[i] > top) {
            top = score[i];
            first = i;
        }
    }
    if (first < 0)
        return;
    const int N = std::min(furtherMarks(n, a.Odds.value(first).trimmed()), gMarkNum - 1);
    marks[first] = gYsMark[1];
    takeOut(first);

    for (int r = 1; r <= N; ++r) {
        const QList<int>& k = key[keyOfMark(N, r)];
        int pick = -1;
        for (int i = 0, top = -150; i < runners; ++i) {
            if (!scratched(a.Odds.value(i)) && a.BestIdx[i] >= -99 && k[i] > top) {
                top = k[i];
                pick = i;
            }
        }
        // No candidate left ends the marking early, so a small or weak field can get fewer marks
        // than N.
        if (pick < 0)
            return;
        // With gMarkNum 8 and at least four further marks, the last one takes symbol 8 instead of
        // r + 1. For example, N 6 gives symbols 2 to 6, then 8.
        marks[pick] = gMarkNum == 8 && N >= 4 && r == N ? gYsMark[8] : gYsMark[r + 1];
        takeOut(pick);
    }
}
