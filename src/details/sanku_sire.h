#pragma once
// The sire's offspring scan of the sire window: the SK lines of the chosen birth years whose sire
// is the sire, and the status filter of the rows built from them.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Birth years for the ages From .. To in calendar year Y: Y-To upward to Y-From, the first 35 at
// most; none when From is above To.
QList<int> Sire_Scan_Years(int Y, int From, int To);

// The SK lines of those years, in year, file and line order, whose HansyokuNum1 equals num.
// live() is asked once per year, per file and per line (it pumps events); when it says no, the
// collection ends and `stopped` is set.
struct SireLines {
    QList<QByteArray> lines;
    bool stopped = false;
};
SireLines Collect_Sire_Lines(const QString& num, const QList<int>& years, const std::function<bool()>& live);

// The status filter: "現" with gen, "消" with del, "--" (no UM line) with mit.
bool Sire_Status_Kept(const QString& status, bool gen, bool del, bool mit);
