#pragma once
// Race status questions answered from the stored race lines (and the win-odds lines).
// Keys are passed in their stored widths (Year 4, MonthDay 4, JyoCD 2, RaceNum 2).
#include <QString>

// DataKubun of the race's stored line, or empty text when the race is not stored.
QString Get_RA_DataKubun(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
// True when results are stored: DataKubun "6", "7", "A" or "B".
bool Chk_RaceRes(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
// True when the race's stored race line or its win-odds line has DataKubun "9" (stopped);
// a missing line counts as not stopped.
bool Chk_Race_Stop(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
// The key (Year + MonthDay + JyoCD + RaceNum) of the race after (Forward) or before the given one
// on the same day, racecourse by racecourse in race-number order, over the JRA and the local
// races of the day; stopped races (DataKubun "9") take part only WithStopped. Empty text at
// either end of the day or when the race is not among the day's races.
QString Get_Next_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      bool Forward, bool WithStopped);
// Number of JRA race lines with final results (DataKubun "7"): all stored ones, or only those of
// the given day and racecourse.
int Count_Fin_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD, bool All);
