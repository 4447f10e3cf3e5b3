#pragma once
// Chief header of the detail windows: includes every public header of the detail windows.
#include "details/chaku_stat.h"
#include "details/detail_form.h"
#include "details/details_windows.h"
#include "details/fruma.h"
#include "details/rireki_paint.h"
#include "details/sort_state.h"
#include "details/uma_chaku.h"
#include "details/uma_opening.h"
#include "details/uma_profile.h"
#include "details/uma_rireki.h"
