#pragma once
// Class levels of the class method: where a race stands on the level scale before a run's time
// is compared with its winners (older horses' open class 89, a 2-year-old newcomer race near 80).
// Inputs are the race's stored field texts; -150 means no level.
#include "rating/figure_inputs.h"

#include <QString>

// Central flat races: 71 to 93.
int Get_ChuCls_Base(const QString& MonthDay, const QString& JyoCD, const QString& SyubetuCD,
                    const QString& JyokenCD5, const QString& GradeCD, const QString& KigoCD,
                    const QString& Ryakusyo6);
// The central scale less 80, with its own rows and named races: -9 to 13.
int Get_ChuCls_Ofs(const QString& MonthDay, const QString& JyoCD, const QString& SyubetuCD,
                   const QString& JyokenCD5, const QString& GradeCD, const QString& KigoCD,
                   const QString& Ryakusyo6);
// Local races: 69 to 104.
int Get_ChiCls_Base(const QString& JyoCD, const QString& SyubetuCD, const QString& JyokenCD5,
                    const QString& GradeCD, const QString& Ryakusyo6);
// Obstacle races: 75, 80, 85 or 88.
int Get_ShoCls_Base(const QString& GradeCD, const QString& JyokenCD5);
// Overseas races by country code; 0 when there is no base.
int Get_KaiCls_Base(const QString& JyoCD, const QString& Kyori, const QString& GradeCD, const QString& JyokenCD5);

// The same of a run's fields as Shift-JIS bytes. A level depends on these fields alone: each set
// of them is worked out once from its texts and kept (a few thousand sets per thread).
int chuClsBase(const FigureFields& f);
int chuClsOfs(const FigureFields& f);
int chiClsBase(const FigureFields& f);
int shoClsBase(QByteArrayView GradeCD, QByteArrayView JyokenCD5);
