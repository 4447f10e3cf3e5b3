#pragma once
// Chief header of the rating engine: includes every public header of the engine.
#include "rating/class_levels.h"
#include "rating/compidx.h"
#include "rating/eval_helpers.h"
#include "rating/evaluation.h"
#include "rating/globals.h"
#include "rating/past_rows.h"
#include "rating/pc_marks.h"
#include "rating/race_yoso.h"
#include "rating/shbdat.h"
#include "rating/speed_figures.h"
#include "rating/stdtime.h"
#include "rating/track_values.h"
