#pragma once
// The rules of a race card's result button that need no window.
#include "racecard/card_buttons.h"
#include "racecard/racekey.h"

#include <QString>

class TJVLink;

// The race video and paddock buttons after the result button: from versions 240 and 430 and with
// race videos on; a disabled button is enabled when JV-Link reports the video published, an
// enabled one stays so (JV-Link is asked only for a disabled one). Without JV-Link nothing is
// published.
VideoGates Result_Video_Gates(TJVLink* JV, int Version, bool RaceVtr, const RaceKey& Key, VideoGates Now);

// After the fetch: the race has no result yet (status empty or a number below 3), so the button
// stops after refreshing the odds.
bool Res_Not_Yet(const QString& Status);
