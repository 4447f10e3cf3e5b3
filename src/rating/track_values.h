#pragma once
// Track values of a race day (value A corrects the whole-race figure, value B the closing-time
// figure; positive when the race ran slower than the standard of its class), the distance factor
// and the early pace of a run. Arguments are field texts; a course key is "芝1600".
#include <QByteArrayView>
#include <QString>

// The stored value pair of a race: value A then value B, each padded to 4; "****" for a missing
// value, "********" without a file or a line. JyoCD 1-10 read the quarter's track-condition
// file, every other racecourse the local table gChDataFile. CourseKey has no effect.
QString Get_Baba_Val(const QString& RaceDate, const QString& JyoCD, const QString& RaceNum,
                     const QString& CourseKey);

// Get_Baba_Val of Shift-JIS bytes, the race number read: value A then value B, each padded to 4.
QByteArray babaValues(QByteArrayView RaceDate, QByteArrayView JyoCD, int race);

// The track values computed from the race's own first three: value A and value B padded to 4
// ("+05", "123", "-05", "-123", "***" when missing), then the surface letter "T", "D" or "*".
QString Calc_Baba_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                       const QString& RaceNum, const QString& CourseKey);

// The average race time and the average half-pace time (HaronTimeL3 + (time - HaronTimeL3) / 2)
// of the race's first three by arrival, in tenths, each padded to 4; "********" when the winner
// and two more runs are not found. CourseKey has no effect.
QString Get_Top3Time_Baba(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                          const QString& RaceNum, const QString& CourseKey);

// The factor by surface and distance that scales time differences (1.0 at 1600 m, other
// surfaces 1.0).
float Get_Dist_Factor(const QString& CourseKey);
// The same of a course's surface letter and distance text (courseDistanceText).
float distFactorOf(QChar surface, QByteArrayView distanceText);

// The time before the last 600 m, per Scale x 100 m, in tenths; -150 for a course shorter than
// 700 m (flat) or 300 m (obstacle), whose formula has no divisor.
int Calc_PaceTime_Flat(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3, int Scale);
int Calc_PaceTime_Sho(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3, int Scale);
// The same of a time and last three furlongs in tenths and the course's distance text.
int paceTimeFlat(int timeTenths, int l3, QByteArrayView distanceText, int Scale);
int paceTimeSho(int timeTenths, int l3, QByteArrayView distanceText, int Scale);

// The early pace per 600 m of a run as text, by the obstacle formula for a 障 course; "**"
// without HaronTimeL3 or for a course too short for the formula. Track values do not enter it.
QString Calc_PaceTime_Baba(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                           const QString& RaceNum, const QString& CourseKey, const QString& Time,
                           const QString& HaronTimeL3);
// The same in tenths (per 600 m) of a run's time, last three furlongs and course; -150 for none.
int runPaceTime(QChar surface, int timeTenths, int l3, QByteArrayView distanceText);
