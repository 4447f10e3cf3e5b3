#pragma once
// Standard-time tables: built-in standards per course key ("芝1600") and racecourse, read by the
// speed figures. Every lookup returns the value text as stored, or its missing marker.
#include <QString>

// Fills the tables with the built-in rows; called once at start.
void Set_StdTime_Tbls();
// Resolves the lookups from the rows the tables hold now (Set_StdTime_Tbls does this); the
// lookups never split a row themselves.
void resolveStdTimeTables();

// Standard race time (time text, 1099 = 1:09.9). JyoCD 1-10 its own column, above 10 the local
// column; "**" for JyoCD 0 or no number. "ダ1860" is read as "ダ1870".
QString Get_StdTbl1_Val(const QString& JyoCD, const QString& CourseKey);
// The same without the ダ1860 rule; any JyoCD but 1-10 reads the local column; "-150" missing.
QString Get_StdTbl1_ValN(const QString& CourseKey, const QString& JyoCD);
// Standard of the last three furlongs plus half the rest of the race, in tenths; "-150" missing.
QString Get_StdTbl2_Val(const QString& JyoCD, const QString& CourseKey);
QString Get_StdTbl2_ValN(const QString& CourseKey, const QString& JyoCD);
// Standard last-three-furlong time in tenths; columns as Get_StdTbl1_Val; "**" missing.
QString Get_StdTbl4_Val(const QString& JyoCD, const QString& CourseKey);
// Course-independent standard race time, JyoCD 1-10 only; "**" missing.
QString Get_StdTbl5_Val(const QString& JyoCD, const QString& CourseKey);
// Going corrections (tenths) of the race time and of the last three furlongs for 良, 稍, 重, 不
// (any other going reads 良); "-150" missing.
QString Get_StdTbl7_Adj(const QString& CourseKey, const QString& Going);
QString Get_StdTbl8_Adj(const QString& CourseKey, const QString& Going);

// The per-course lookups by the racecourse's number (jyoNumber of JyoCD), for the figures that
// read JyoCD as bytes.
QString stdTbl1Val(int jyo, const QString& CourseKey);
QString stdTbl2Val(int jyo, const QString& CourseKey);
QString stdTbl4Val(int jyo, const QString& CourseKey);
