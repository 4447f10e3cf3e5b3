#pragma once
// The whole rating run of one stored race for a window other than the race card (the WIN5
// windows): settings, the runner arrays from the race's stored runner lines, past-performance
// rows, and with more than four runners the evaluation and the prediction marks.
#include <QString>

// CourseText: the surface letter and distance ("芝1600"), cut to its first 8 Shift-JIS bytes for
// the course key; Going: the going letter of the race's surface. A race without a runner file
// or runner lines leaves the window's set empty. The run holds the rating run's file cache.
void Mk_Race_Yoso(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                  const QString& RaceNum, const QString& CourseText, const QString& Going, const QString& JyokenCD5,
                  const QString& GradeCD, const QString& JyuryoCD, const QString& SyubetuCD, const QString& KigoCD,
                  const QString& Ryakusyo6);
