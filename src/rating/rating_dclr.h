#pragma once
// Chief header of the rating engine: includes every public header of the engine.
#include "rating/globals.h"
