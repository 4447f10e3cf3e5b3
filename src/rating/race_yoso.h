#pragma once
// The whole rating run of one stored race for a window other than the race card (the WIN5
// windows): settings, the runner arrays from the race's stored runner lines, past-performance
// rows, and with more than four runners the evaluation and the prediction marks.
#include <QByteArray>
#include <QString>

// CourseText: the surface letter and distance ("芝1600"), cut to its first 8 Shift-JIS bytes for
// the course key; Going: the going letter of the race's surface. A race without a runner file
// or runner lines leaves the window's set empty. The run holds the rating run's file cache.
void Mk_Race_Yoso(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                  const QString& RaceNum, const QString& CourseText, const QString& Going, const QString& JyokenCD5,
                  const QString& GradeCD, const QString& JyuryoCD, const QString& SyubetuCD, const QString& KigoCD,
                  const QString& Ryakusyo6);

// The race drivers' share of the work for one runner: position p (0-based) of the window's set
// from the runner's stored line: KettoNum, popularity, the odds text, the past-performance rows
// (Mk_Kako_Idx with the race's arguments and CourseKey) and text columns 1 to 21.
void Fill_Runner_Arrays(const QString& WindowId, int p, const QByteArray& Line, const QString& Year,
                        const QString& MonthDay, const QString& RaceNum, const QString& JyoCD, const QString& GradeCD,
                        const QString& JyokenCD5, const QString& SyubetuCD, const QString& CourseKey);

// The odds text of a runner line: "0035" gives "3.5"; "取消" for IJyoCD 1 or odds "----", "除外"
// for IJyoCD 2 or 3; empty without odds.
QString Cnv_Odds_Text(const QString& Odds, const QString& IJyoCD);
