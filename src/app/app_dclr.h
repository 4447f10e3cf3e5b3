#pragma once
// Chief header of the application frame: includes every public header of the frame.
#include "app/dataconv.h"
#include "app/frtop.h"
#include "app/globals.h"
#include "app/settings.h"
