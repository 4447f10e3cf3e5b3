#pragma once
// Chief header of the rating engine's windows.
#include "rating/ui/frshkmain.h"
#include "rating/ui/rating_windows.h"
#include "rating/ui/shk_csv.h"
#include "rating/ui/shk_hooks.h"
#include "rating/ui/smbdtmk.h"
