#pragma once
// Chief header of the browse windows: includes every public header of the browse windows.
#include "lists/frcholist.h"
#include "lists/lists_windows.h"
