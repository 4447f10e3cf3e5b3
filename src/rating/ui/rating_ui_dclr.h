#pragma once
// Chief header of the rating engine's windows.
#include "rating/ui/rating_windows.h"
#include "rating/ui/smbdtmk.h"
