#pragma once
// The track-condition rebuild: the two track values of every stored central race with final
// results, computed from the race itself (Calc_Baba_Race) and written to the quarter's BB file
// (Wrt_BB_Line). The passes count their races in gBBRaceCnt and stop after the race they are on
// when gBBStop is set. Each pass reads every race it rebuilds before it writes a line, and what a
// full or period pass wrote is on the disk when it returns, stopped or not. A store file or folder
// that cannot be read, written or synced raises StoreError out of them, and so does a data folder
// that is gone, before and after a pass.
#include <QString>

#include <functional>

// Lets the caller's window handle its events; called after each race (and each file of the
// period pass). May be empty.
using BBPump = std::function<void()>;

// Every stored central race with final results (race files ending in "0.sdt" under RA/), the
// track files made anew in place of the earlier ones (BBLines::replace); a failure before they
// are replaced leaves them as they were. A stop writes the values of the races read into the
// earlier files, which keep every other race's.
void Upd_BB_All(const BBPump& pump = {});
// The same for races dated From to To (yyyymmdd, both included); gBBFileIdx and gBBFileName
// follow the race file being read.
void Upd_BB_Range(const QString& From, const QString& To, const BBPump& pump = {});
// One race, when it is stored at a central racecourse (JyoCD 1-10) with final results; true when
// it was rebuilt.
bool Upd_BB_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                 const BBPump& pump = {});
// Upd_BB_Race for a pass over many races, which reads the settings once (readBBDistIdx) before
// them rather than once a race.
bool rebuildBBRace(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                   const BBPump& pump = {});
// gDistIdx from the settings: the distance factor applies unless key distidx switches it off with
// "0". Every pass reads it once at its start.
void readBBDistIdx();
