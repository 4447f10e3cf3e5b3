#pragma once
// Runner evaluation: every runner of one race turned into a score, five ranking keys and a best
// index in the window's array set ("frmMain" the race card's, any other id the work set), from
// the runner arrays a race driver filled. Each result ends in 100 - horse number, so that equal
// values rank the lower horse number first.
#include <QString>

// The routine the race calls for: central racecourses (1-10) by obstacle course key, newcomer,
// open and other classes; local racecourses (11-99); none for any other racecourse code.
enum class EvalRoutine { None, Chu, Open, Sho, Chi, Shinba };
EvalRoutine evalRoutineOf(const QString& JyoCD, const QString& CourseKey, const QString& JyokenCD5);

// Evaluates the race's runners with the routine of evalRoutineOf. CourseKey: the first 8
// Shift-JIS bytes of the course text ("芝1600", "ダ1200外"); Going: 良, 稍, 重 or 不.
void Eval_Runners(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                  const QString& RaceNum, const QString& CourseKey, const QString& Going, const QString& GradeCD,
                  const QString& JyokenCD5, const QString& SyubetuCD, const QString& KigoCD,
                  const QString& JyuryoCD, const QString& Ryakusyo6);

// Central flat races that are neither open nor newcomer races. Also writes each runner's days
// since its latest run into the interval array (only for a runner with a past run).
void Eval_Runners_Chu(const QString& WindowId, const QString& Year, const QString& MonthDay,
                      const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                      const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                      const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                      const QString& Ryakusyo6);
