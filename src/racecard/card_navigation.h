#pragma once
// ↓ and ↑ of the race card (TfrMain::btnFrwClick, btnBkwClick): the next or the previous race of
// the day, cancelled races included, loaded in place.
#include <QString>

// After a move the result tab stays in front for a race with results (status 3-7, "A", "B");
// entries, race cards, cancelled and missing races bring the runner card to the front.
bool Nav_Keeps_Result_Tab(const QString& Status);
