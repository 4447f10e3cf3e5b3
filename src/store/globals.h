#pragma once
// Process-wide values that the application frame sets at start and the store reads.
#include <QString>

// Data folder of the record store, ending in "/".
extern QString gDataDir;
// Program folder, ending in "/".
extern QString gExeDir;
// Support-file folder gExeDir + "file/", ending in "/".
extern QString gFileDir;
// Horse-mark output folder, ending in "/".
extern QString gMkFld;
// Prediction-mark symbols; elements 1 to 8 are used.
extern QString gYsMark[9];
// Number of computer prediction marks, 2..8.
extern int gMarkNum;
