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

// Central flat races of the open class (JyokenCD5 "999"): the central routine's scan with year
// slots of 240 days, the terms of graded races (named races, veterans, a last run abroad) and
// five keys of their own.
void Eval_Runners_Open(const QString& WindowId, const QString& Year, const QString& MonthDay,
                       const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                       const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                       const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                       const QString& Ryakusyo6);

// Obstacle races at the central racecourses, from the past runs' SgIdx alone.
void Eval_Runners_Sho(const QString& WindowId, const QString& Year, const QString& MonthDay,
                      const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                      const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                      const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                      const QString& Ryakusyo6);

// Races at local racecourses (11-99), from the past runs' SgIdx alone; results use the addend 300.
void Eval_Runners_Chi(const QString& WindowId, const QString& Year, const QString& MonthDay,
                      const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                      const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                      const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                      const QString& Ryakusyo6);

// Newcomer races (JyokenCD5 "701", "702") at the central racecourses: the jockey's record in the
// runner's CK line, the jockey's, sire's and broodmare sire's records in last year's newcomer
// races (support data), the weight carried and the odds. Results use the multiplier 100 (key 2:
// value x 1000 + 1000 - horse number); the best index is the jockey value. For "frmMain" it also
// writes gCardShinbaTxt. No interval is written.
void Eval_Runners_Shinba(const QString& WindowId, const QString& Year, const QString& MonthDay,
                         const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                         const QString& SyubetuCD);
