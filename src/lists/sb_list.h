#pragma once
// The sire results list: one year of final JRA results totalled by each runner's sire or dam's
// sire, from the sire result lines (SD) when the store marks them complete, else from the runner
// lines (SE) with each runner's horse line.
#include "lists/browse_form.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The choices of a run, as the boxes show them.
struct SbListChoice {
    QString year;
    QString age = QStringLiteral("全馬");     // "全馬" or "２歳"
    QString kind = QStringLiteral("種牡馬");  // "種牡馬" or "ＢＭＳ"
    bool joken = false;                        // the three conditions below apply
    QString course = QStringLiteral("全場");
    QString track = QStringLiteral("全");      // "全", "芝", "ダ", "障"
    QString dist = QStringLiteral("全距離");
};

// One sire's totals.
struct TShukei {
    QString bamei;
    QString hnnum;
    QSet<QByteArray> sktnm; // distinct horses counted
    QSet<QByteArray> kktnm; // distinct winners
    int chk1 = 0, chk2 = 0, chk3 = 0;
    int chkg = 0; // 4th or worse, and runs without a placing whose IJyoCD is 4 or 5
    int skai = 0; // runs
    qint64 hsho = 0, fsho = 0; // prize sums, units of 100 yen
};

struct SbListResult {
    std::vector<TShukei> sires; // in the order first met
    bool stopped = false;
    int files = 0;   // files listed
    bool fromSD = false;
};

// The files of a run: the year's SD folder when sdmkfin.sdt exists in the data folder, else its SE
// folder, sub-folders included, in listing order.
QStringList SbList_Files(const QString& year, bool& fromSD);

// Totals the files of the year (SbList_Files). live(index) is asked before each file (its index)
// and live(-1) before each line; when it says no the run ends as stopped.
SbListResult Mk_SbList_Count(const SbListChoice& c, const QStringList& files, bool fromSD,
                             const std::function<bool(int fileIndex)>& live);

// The 16 cells of a sire's row.
QStringList Mk_SbList_Row(const TShukei& s);
// The caption after a run: "種牡馬成績 - " or "ＢＭＳ成績 - ", the year, "年[", the age, "]", and
// the three conditions when they apply.
QString SbList_Caption(const SbListChoice& c);
// The key column of a header sort of Col and whether it compares numbers.
void SbList_SortKey(int Col, int& KeyCol, bool& Numeric);

// The grid's columns: headers and widths (-1 hidden).
constexpr int kSbListCols = 16;
extern const BrowseColumn kSbListColumns[kSbListCols];
