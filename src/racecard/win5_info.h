#pragma once
// The WIN5 information of one race day as the WIN5 window shows it, built from the store without
// a window: the five legs with their winners, the computer's marks of each leg (rated into the
// work set with the caller id "frWinF"), the sales, the carry-overs and the result text.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Columns of the WIN5 grid stgRcList.
inline constexpr int kWinFCols = 19;

struct Win5Day {
    QString hyo;             // tickets sold with separators, "--" for none
    bool getEnabled = true;  // "WIN5情報取得": off once the WIN5 is final ("7") or cancelled ("9")
    QList<QStringList> rows; // data rows of the grid: one per leg, one per winner on a dead heat
    QStringList result;      // the lines of lstResult
};

// The day Date (yyyymmdd) from its stored WF line and the race, runner and payout lines of the
// five legs; a missing line leaves its cells empty.
Win5Day Load_Win5_Day(const QString& Date);

// On the work set: the PC mark of the runner with that horse number (empty when none), and the
// horse numbers holding the marks gYsMark[1] to [4] (the last holder of a mark counts).
QString Get_Uma_Mark(const QString& Umaban);
QStringList Get_Mark_Umaban();

// A payout entry's combination: five horse numbers right-aligned to two characters, joined by "-".
QString Win5_Combination(const QByteArray& Entry);
// The result text of a WF line after the carry-over: by DataKubun "2" the decided legs and the
// combinations left, "3" or "7" the payouts and the carry-over to the next WIN5, else nothing.
// DecidedLegs: legs whose remaining tickets are above 0.
QStringList Win5_Result_Lines(const QByteArray& WF, int DecidedLegs);
