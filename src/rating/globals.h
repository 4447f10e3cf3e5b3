#pragma once
// Process-wide values of the rating engine: the rating settings read before every rating run and
// the two result array sets (the race card's and the work set of every other window).
#include <QString>
#include <QStringList>

extern bool gCmpChuIdx;  // central flat races rated by the class method
extern bool gCmpChiIdx;  // local races rated without the local track-condition table
extern bool gOddAdd;     // odds take part in the evaluation and the marks
extern bool gTaiAdd;     // body-weight change takes part in the evaluation of central races
extern bool gBcdAdd;     // going takes part in the evaluation of central races

// Win odds text and popularity of each runner of the race card, in horse-number order.
extern QStringList gCardOdds;
extern QStringList gCardNinki;
