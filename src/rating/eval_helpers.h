#pragma once
// Small adjustments of the runner evaluation and the day count between two dates. Some arguments
// have no effect: they belong to the fixed call form of the evaluation.
#include <QByteArrayView>
#include <QString>

#include <limits>

// 0, -3, -6 or -9: -6 in the 宝塚記念 for a runner placed 1-3 in the 天皇賞（春） as its latest
// run; a further -3 for a race 1-10 days after the latest run, from March to November, unless
// it is a maiden race (JyokenCD5 703).
int Get_Special_Adj(const QString& Ryakusyo6, const QString& JyokenCD5, const QString& LastDist, int MonthDay,
                    int DaysSinceLast, const QString& LastRyakusyo6, const QString& LastGradeCD,
                    const QString& LastJyokenCD5, const QString& LastKakuteiJyuni);

// 0, -4 or -5 for today's body-weight gain against the latest and the heaviest past weight, in
// kilograms; 0 with fewer than 4 weighed runs or a weight that is not above 0.
int Get_Taiju_Adj(const QString& Sex, int MonthDay, int WeighedRuns, int H, int IdxLightest,
                  int IdxHeaviest, int IdxLatest, int BestBelow, int BestAbove, int Lightest, int Heaviest,
                  int Latest, int Today, int Age);

// Blends the three slot values of the evaluation into one, with the best values overriding it
// when they lie close; -150 marks a missing value. Single precision throughout.
float Blend_Idx_Vals(int Age, const QString& MonthDay, const QString& SyubetuCD, float V1, float V2, float V3,
                     float Best, float Best2, const QString& Sex);

// Calendar days from FromDate to ToDate (yyyymmdd), negative when ToDate is earlier; -1 when
// either is not a number above 0 or its digits form no calendar date.
int Get_Days_Diff(const QString& FromDate, const QString& ToDate);

// The day number (Julian day) of a date text of Get_Days_Diff, as Shift-JIS bytes; kNoDay when
// Get_Days_Diff takes it for none. Dates read many times are converted once this way.
inline constexpr qint64 kNoDay = std::numeric_limits<qint64>::min();
qint64 dayNumber(QByteArrayView yyyymmdd);
// Get_Days_Diff of two day numbers.
int daysBetween(qint64 from, qint64 to);
