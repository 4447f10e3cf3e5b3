#pragma once
// Start of every rating run: the rating settings from the settings file and the result arrays
// of the window's set.
#include "rating/globals.h"

#include <QString>

// Reads the rating settings of sections CH_DATA, BABA_DAT and COMP_IDX into the rating
// variables. A missing or unreadable file or key gives each variable its fallback.
void Load_CompIdx_Set();

// The result array set of a window: "frmMain" (the race card) the race-card set, any other id
// the work set.
RaceArrays& raceArrays(const QString& WindowId);

// Sizes the window's set for RunnerCount runners and clears it: texts empty, intervals -1,
// score, keys and best index 0; the race card's own arrays too for "frmMain". gKakoIdx gets
// 10 slots and keeps its rows.
void Init_Race_Arrays(const QString& WindowId, int RunnerCount);
