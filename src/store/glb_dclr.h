#pragma once
// Chief header of the record store: includes every public header of the store.
#include "store/aux_paths.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/ini_write.h"
#include "store/marks.h"
#include "store/text_helpers.h"
