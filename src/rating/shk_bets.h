#pragma once
// Bets of the prediction totals: the tickets of a race's marks, their price against the stored
// payouts, the race row's result columns and the run's counters and summary. The marks are the
// work set's text column 0 (the computer's, mode "CPU") or 1 (the user's); the runners are
// gShkUmaban, gShkJyuni and gShkIJyoCD, row i of the work set being runner i.
#include <QString>

// Totals counters of a run.
extern int gShkYosoCnt;    // races with at least one ticket
extern int gShkJikuCnt;    // races whose axis placed within the bet type's range
extern int gShkHitCnt;     // races that paid
extern qint64 gShkBuySum;  // stake in yen
extern qint64 gShkPaySum;  // payouts in yen
extern qint64 gShkMaxPay;  // highest payout of one race

// Ticket texts: concatenated combinations of the two-character horse numbers, 2 characters a
// win ticket, 4 a quinella or exacta ticket, 6 a trio ticket.
QString Mk_Tansyo_Kaime(const QString& Mode, int n);
QString Mk_Umaren_Kaime(const QString& Mode, int n);
QString Mk_Umatan_Kaime(const QString& Mode, int n);
QString Mk_Sanrenpuku_Kaime(const QString& Mode, int n);
// The three horse numbers sorted ascending as texts and joined.
QString Srt_Umaban_Trio(const QString& A, const QString& B, const QString& C);
// The placing of the first runner with mark 1 under gShkYosoMode: "1".."98", "除", "止", "失"
// or "--"; empty when no runner carries mark 1.
QString Get_Jiku_Jyuni();

// The bet check of one race: writes the result columns of race row gShkRowIdx and counts.
void Chk_Tansyo_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum, const QString& JyoCD);
void Chk_Umaren_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum, const QString& JyoCD);
void Chk_Umatan_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum, const QString& JyoCD);
void Chk_Sanrenpuku_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum,
                        const QString& JyoCD);

// Kind number of a bet type as the tallies take it: 単勝 1, 馬連 2, 連複 3, 馬単 4.
int shkBetKind(const QString& BetType);

// A rate count / base × 100, computed in single precision, with one decimal and at most
// `precision` significant digits.
QString shkRate(qint64 count, qint64 base, int precision);

// The summary of a run, in the texts the window shows.
struct ShkSummary {
    QString stxtRaceCnt, stxtYosoCnt, stxtHitNum, stxtHitRate, stxtRate, stxtBuySum, stxtPaySum, stxtRcvRate,
        stxtMaxPay;
};
ShkSummary shkSummary(int raceCount);
