#pragma once
// Chief header of the record store: includes every public header of the store.
#include "store/globals.h"
#include "store/text_helpers.h"
