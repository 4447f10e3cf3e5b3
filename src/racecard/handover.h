#pragma once
// Hand-over of the active race card. The race card sets these while it is the active window and
// clears them when it is deactivated; the exports read the card only through them.
#include <QString>

class StringGridModel;

// Runner grid: row 0 the header, rows 1 to N the runners in race-card order. Null when no race
// card is active.
extern StringGridModel* gShuUmaList;
// Past-races grid, the same rows as the runner grid. Null when no race card is active.
extern StringGridModel* gShuKako;

// Texts of the card's header labels.
extern QString gShuLblDate;      // race date yyyymmdd
extern QString gShuLblRaceNum;   // racecourse name, two-digit race number and "R" (東京11R)
extern QString gShuLblRaceName;  // race name
extern QString gShuLblHTime;     // post time hh：mm (full-width colon), or "--：--"
extern QString gShuLblCrs;       // surface word, distance, "m" and "外" or "直" (芝1600m外)
extern QString gShuLblBiko;      // class, age and weight conditions

// Empties the hand-over: no card is active.
void clearHandOver();
