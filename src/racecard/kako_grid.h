#pragma once
// The past-runs grid of the race card without a window: the colour of a past-run cell by its
// finishing place, the newcomer summary, the one-line hint of a past race and its pop-up captions.
#include <QColor>
#include <QString>
#include <QStringList>

class StringGridModel;

// The first and last past-run text columns (run k at 40 - 2k, its race key one column right).
inline constexpr int kKakoFirstCol = 20;
inline constexpr int kKakoLastCol = 38;
// The column of the previous run five back, which a newcomer race's summary replaces.
inline constexpr int kShinbaCol = 30;

// True for a column that holds a past run's cell text.
bool Is_Kako_Col(int ACol);

// The brush of a past-run cell in a body row. Mode is the card's past-run layout (1: layout 1;
// 2, 3: layout 2; other: layout 3), which fixes where the cell text holds its surface letter and
// its finishing place. KakoClr "1" colours every run by its place (Cnv_Jyuni_Color), "2" only the
// runs on Today's surface letter; otherwise, and for a run on another surface, the brush is Base.
QColor Kako_Cell_Brush(const QString& Cell, int Mode, const QString& KakoClr, const QString& Today,
                       const QColor& Base);

// A newcomer race: JRA racecourse (01-10) and JyokenCD5 "701" or "702".
bool Is_Shinba_Race(const QString& JyoCD, const QString& JyokenCD5);
// The summary of a runner's newcomer text (jockey, sire, broodmare sire and base value, four
// characters each): "基:" base " 騎:" jockey CR LF "父:" sire " BM:" broodmare sire, the three
// values as grades Ａ-Ｄ or "--", the base as "**", two right-aligned digits or "99".
QString Mk_Shinba_Summary(const QString& ShinbaTxt);
// Column 30 of every body row (row r from text r - 1); the key column stays.
void Set_Shinba_Summary(StringGridModel& Kako, const QStringList& ShinbaTxt);

// The hint of a past run: date, name and class of the race of Key (12 characters) and the place,
// time, weight and jockey of the horse KettoNum in it, from the stored race and runner lines.
QString Mk_Kako_Hint(const QString& Key, const QString& KettoNum);

// The race under a past-run pop-up.
struct KakoPopup {
    QString Year, MonthDay, JyoCD, RaceNum;
    QString Label;       // yyyymmdd "." racecourse name, race number "R" "." name or class
    bool OpnShu = false; // "出馬表を開く" enabled: the racecourse code is a number above 0
};
KakoPopup Mk_Kako_Popup(const QString& Key);

// Captions of the race pop-up items for a race label.
QString Popup_VTR_Caption(const QString& Label);    // "レース動画を再生 [" Label "] (&R)"
QString Popup_PDK_Caption(const QString& Label);    // "ﾊﾟﾄﾞｯｸ動画を再生 [" Label "] (&P)"
QString Popup_OpnShu_Caption(const QString& Label); // "出馬表を開く", seven blanks, "[" Label "] (&S)"
