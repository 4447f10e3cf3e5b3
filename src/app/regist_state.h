#pragma once
// Run state of the registration: shared by the registration window, its runs and their read
// loops. The runs report through these values; a window reads them after a run.
#include <QString>

extern bool gDataGetReady;    // the registration window's creation is over
extern bool gDataGetCancel;   // the user asked to stop the current run
extern bool gBBStop;          // stop request of the track-condition pass
extern int gJVStatusErrCnt;   // JVStatus answers -502 in the current run
extern int gDownloadCnt;      // downloads announced by the JVOpen of the data spec being read
extern int gReadFileTotal;    // files to read in the run, summed over its data specs
extern QString gErrDataSpec;  // the data spec that failed; not empty stops the run
extern QString gNewSetStart;  // start time handed to the run for set_start
extern QString gNewLastTime;  // last file time stamp handed to the run for lasttime
// Races whose final results arrived: 12-character keys Year + MonthDay + JyoCD + RaceNum laid
// end to end, in the order read, repeats kept; each character is one byte of the record.
extern QString gFinRaceKeys;
extern int gBBRaceCnt;        // races done by the track-condition pass
extern int gBBFileIdx;        // index (from 0) of the race file the period pass is reading
extern QString gBBFileName;   // its full path
// Skip options, read again at the start of every setup and update call.
extern bool gBlodSkip;
extern bool gSlopSkip;
extern bool gWoodSkip;
