#pragma once
// Chief header of the record store: includes every public header of the store.
#include "store/globals.h"
#include "store/layout.h"
#include "store/paths.h"
#include "store/payout.h"
#include "store/race.h"
#include "store/records.h"
#include "store/storefile.h"
#include "store/text_helpers.h"
#include "store/toku.h"
