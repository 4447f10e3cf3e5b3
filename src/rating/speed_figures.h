#pragma once
// Speed figures of one past run: about 90 for a sound run in a good race. Arguments are the run's
// trimmed field texts in a fixed order that the race card, the horse window and the exports call
// directly (Time 1345 = 1:34.5, HaronTimeL3 and TimeDiff in tenths, Futan in tenths of a kg, the
// course key "芝1600"). Some arguments serve only some functions; the call form stays the same.
// Results are decimal text or a marker: "**" when an input is missing, "--" at -100 or lower.
#include "rating/figure_inputs.h"

#include <QString>

// Standard-time method, whole race (also local courses). RwBaba: track value A of the race.
QString Calc_RwIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time, const QString& Futan,
                       const QString& JyokenCD5, const QString& KigoCD, const QString& RwBaba);
// Standard-time method on the closing time. LsBaba: track value B of the race.
QString Calc_LsIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                       const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                       const QString& JyokenCD5, const QString& KigoCD, const QString& LsBaba);
// Class method, whole race: the class level against the race's top-three average.
QString Calc_RwIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& CourseKey, const QString& Time, const QString& NyusenJyuni,
                       const QString& TimeDiff, const QString& Futan, const QString& TrackCD,
                       const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                       const QString& KigoCD, const QString& Ryakusyo6);
// Class method, mean of three estimates. Going: 良, 稍, 重 or 不 of the race's surface.
QString Calc_LsIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& CourseKey, const QString& Time, const QString& HaronTimeL3,
                       const QString& NyusenJyuni, const QString& TimeDiff, const QString& Futan,
                       const QString& TrackCD, const QString& SyubetuCD, const QString& JyokenCD5,
                       const QString& GradeCD, const QString& KigoCD, const QString& Ryakusyo6,
                       const QString& Going);
// Class level adjusted by the margin; no lower limit.
QString Calc_RwIdx_ClsDiff(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                           const QString& RaceNum, const QString& CourseKey, const QString& KakuteiJyuni,
                           const QString& TimeDiff, const QString& Futan, const QString& TrackCD,
                           const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                           const QString& KigoCD, const QString& Ryakusyo6);
// Pace method on the closing time; RwIdx is the run's whole-race figure. "**" at -100 or lower.
QString Calc_LsIdx_Pace(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                        const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                        const QString& RwIdx);
// From class and result, for a run without a usable time figure. "**" at -150 or lower.
QString Calc_ClsIdx_Res(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                        const QString& CourseKey, const QString& Time, const QString& TimeDiff,
                        const QString& NyusenJyuni, const QString& Futan, const QString& TrackCD,
                        const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                        const QString& KigoCD, const QString& Ryakusyo6);

// Local class method.
QString Calc_RwIdx_Chi(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Time, const QString& CourseKey, const QString& Futan,
                       const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                       const QString& KigoCD, const QString& Ryakusyo6);
// Obstacle class method (no distance factor); "-150" for a run without a time.
QString Calc_RwIdx_Sho(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Time, const QString& CourseKey, const QString& Futan,
                       const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                       const QString& KigoCD, const QString& Ryakusyo6);
// Overseas races: the country's base less the margin, with the weight in whole kilograms.
QString Calc_RwIdx_Kai(const QString& JyoCD, const QString& CourseKey, const QString& Futan,
                       const QString& KakuteiJyuni, const QString& TimeDiff, const QString& GradeCD,
                       const QString& JyokenCD5);

// Average time in tenths of the first three runners of the race placed 1-3 by KakuteiJyuni
// (Cls) or by NyusenJyuni (Sho), in file order; 0 when none or without a runner file.
int Get_Top3Time_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
int Get_Top3Time_Sho(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);

// The figures above of a run's fields as Shift-JIS bytes, for the past-performance rows that read
// them from stored lines; the text forms read their arguments and call these. A result is a
// figure, kFigStars or kFigDashes (figureText gives the text). The class level comes from the
// caller (Get_ChuCls_Base, chuClsBase ...); the track values as numbers (-150 missing).
int rwIdxStd(const FigureFields& f, const Course& c, int RwBaba);
int lsIdxStd(const FigureFields& f, const Course& c, int LsBaba);
int rwIdxCls(const FigureFields& f, const Course& c, int level);
int lsIdxCls(const FigureFields& f, const Course& c, int level, const QString& Going);
// Calc_ClsIdx_Res with the level of clsIdxResLevel.
int clsIdxRes(const FigureFields& f, const Course& c, int level);
int clsIdxResLevel(const FigureFields& f);
int rwIdxChi(const FigureFields& f, const Course& c, int level);
int rwIdxSho(const FigureFields& f);
int rwIdxKai(const FigureFields& f, const Course& c);
