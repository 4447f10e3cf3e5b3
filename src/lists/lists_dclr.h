#pragma once
// Chief header of the browse windows: includes every public header of the browse windows.
#include "lists/browse_form.h"
#include "lists/frgrclist.h"
#include "lists/frrcesch.h"
#include "lists/frsblist.h"
#include "lists/frwflist.h"
#include "lists/grc_list.h"
#include "lists/list_helpers.h"
#include "lists/lists_windows.h"
#include "lists/race_popup.h"
#include "lists/race_search.h"
#include "lists/sb_list.h"
#include "lists/wf_list.h"
