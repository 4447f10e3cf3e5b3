#pragma once
// Stable sort of the rows of a string grid below its header rows by one column.
#include "platform/stringgrid_model.h"

// Numeric: each key is read as a decimal number (blanks around it allowed, "." as the decimal
// point); a key that is not a number counts as 0. Otherwise keys compare by character codes,
// case-sensitive. Rows with equal keys keep their order in both directions. Header rows, column
// widths and the selection are not touched.
void Srt_Grid_Asc(StringGridModel& Grid, int Col, bool Numeric);
void Srt_Grid_Desc(StringGridModel& Grid, int Col, bool Numeric);
