#pragma once
// Code tables: racecourses, frames, colours, dates and small JV-Data codes. Pure functions; a code
// is compared as given (not trimmed, not case-folded) and one outside a table gives the table's
// default.
#include <QColor>
#include <QString>

QColor Cnv_Wakuban_Color(const QString& Wakuban);
QColor Cnv_Jyuni_Color(const QString& Jyuni);
QColor Cnv_Idx_Color(const QString& Idx);

QString Cnv_JyoCD_Name(const QString& JyoCD);
QString Cnv_Name_JyoCD(const QString& Name);

QString Cnv_Date_Weekday(const QString& Date);
QString Cnv_Weekday_Num(const QString& Weekday);
QString Cnv_Course_Letter(const QString& CourseCD);

QString Fmt_Lap_Time(const QString& Time);
QString Fmt_Haron_Time(const QString& Time);
QString Cnv_Days_Interval(int Days);
QString Cnv_Umaban_Wakuban(const QString& Umaban, int Tosu);

QString Cnv_JyuryoCD_Name(const QString& JyuryoCD);
QString Cnv_TrackCD_Dist(const QString& TrackCD, const QString& Kyori);
QString Cnv_TrackCD_Short(const QString& TrackCD, const QString& Kyori);
QString Cnv_KigoCD_Sex(const QString& KigoCD);
QString Cnv_SexCD_Name(const QString& SexCD);
QString Cnv_Name_SexCD(const QString& Name);
QString Cnv_BabaCD_Name(const QString& BabaCD);
QString Cnv_TenkoCD_Name(const QString& TenkoCD);
QString Cnv_KeiroCD_Name(const QString& KeiroCD);
QString Cnv_KeiroCD_Short(const QString& KeiroCD);
QString Cnv_TozaiCD_Name(const QString& TozaiCD);
