#pragma once
// Chief header of the race card: includes every public header of the race card.
#include "racecard/handover.h"
#include "racecard/opening.h"
