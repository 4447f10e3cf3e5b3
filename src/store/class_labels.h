#pragma once
// Labels of a race's class, grade and conditions from its codes. Pure functions; codes are
// compared as given. A date is "yyyymmdd"; from 20190601 on, classes are named by wins.
#include <QString>

QString Cnv_Class_Long(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date);
QString Cnv_Class_Short(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date);
QString Cnv_Class_Mid(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date);
QString Cnv_Class_Manka(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date);
// The age part is always 6 bytes in Shift-JIS, so the race list can cut it off.
QString Cnv_Class_Padded(const QString& SyubetuCD, const QString& JyokenCD, const QString& GradeCD,
                         const QString& Date);
QString Cnv_Class_Kyu(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date);

QString Cnv_Class_Grade(const QString& SyubetuCD, const QString& JyokenCD, const QString& GradeCD,
                        const QString& Date);
QString Cnv_GradeCD_Name(const QString& JyokenCD, const QString& GradeCD, const QString& RaceName);
QString Cnv_GradeCD_Short(const QString& SyubetuCD, const QString& JyokenCD, const QString& GradeCD,
                          const QString& RaceName, const QString& Date);
QString Cnv_KigoCD_Name(const QString& KigoCD);
// Key of a class's base values in the rating engine: a two-character age part, then the class.
QString Cnv_Class_Category(const QString& SyubetuCD, const QString& JyokenCD, const QString& GradeCD);
