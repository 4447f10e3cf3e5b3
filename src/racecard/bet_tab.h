#pragma once
// The bet tab of the race card as functions: bet combinations from the prediction marks of the
// runner grid, their stored odds, and once the race is paid the hits and the paid odds. The
// runner grid holds per row the two-digit horse number (column 1), the PC mark (2), the user's
// mark (3), the name (4) and the horse id (5), rows in horse-number order.
#include <QByteArray>
#include <QString>

class StringGridModel;

// Mark columns of the runner grid.
inline constexpr int kPcMarkCol = 2;
inline constexpr int kUserMarkCol = 3;

// Combination lists of the first n runner rows by the marks in column MarkCol: four characters a
// combination for quinella and exacta (the exacta list holds the axis-first ones, then the
// axis-second ones), six for trio.
QString Mk_Umaren_Kaime(const StringGridModel& UmaList, int MarkCol, int n);
QString Mk_Umatan_Kaime(const StringGridModel& UmaList, int MarkCol, int n);
QString Mk_Sanren_Kaime(const StringGridModel& UmaList, int MarkCol, int n);

// Three two-digit texts ascending in text order, concatenated.
QString Srt_Sanren_Kumi(const QString& A, const QString& B, const QString& C);

// "TRUE" when Kumi is one of the race's paid combinations of the kind, "FALSE" when not, empty
// without a stored payout line.
QString Chk_Umaren_Hit(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Kumi);
QString Chk_Umatan_Hit(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Kumi);
QString Chk_Renhuku_Hit(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                        const QString& Kumi);

// The trimmed name of the first runner row whose horse number reads as Umaban; empty when none
// or Umaban is below 1.
QString Get_Bamei_ByUmaban(const StringGridModel& UmaList, int Umaban);
// The trimmed PC mark of the first runner row whose trimmed horse id equals KettoNum.
QString Get_PCMark_ByKetto(const StringGridModel& UmaList, const QString& KettoNum);

// The four bet grids: columns combination, odds and hit mark ("○" hit, "×" miss).
struct KaimeGrids {
    StringGridModel& Umaren;
    StringGridModel& Umatan1; // exacta, the mark-1 horse first
    StringGridModel& Umatan2; // exacta, the mark-1 horse second
    StringGridModel& Renfuku;
};

// The labels of the four grids after a fill.
struct KaimeLabels {
    QString Umaren = QStringLiteral("馬連");
    QString Umatan1 = QStringLiteral("馬単１着付け");
    QString Umatan2 = QStringLiteral("馬単２着付け");
    QString Renfuku = QStringLiteral("３連複");
};

// Fills the four grids from the marks in MarkCol (kPcMarkCol or kUserMarkCol) and the race's
// stored odds and payout lines; returns the labels with "<的中>" or "<ﾊｽﾞﾚ>" where due.
KaimeLabels Dsp_Kaime(const StringGridModel& UmaList, int MarkCol, const KaimeGrids& Grids, const QString& Year,
                      const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
