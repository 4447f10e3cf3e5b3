#pragma once
// The runner layouts (SE), apart from runner.h: the sire result writer, which the runner writer
// calls, reads the runner record by them.
#include "store/layout.h"

// The JV-Data record (555 bytes) and the stored line (566 bytes).
const Layout& SE_RecLayout();
const Layout& SE_Layout();

// The race attributes that the stored line copies from the race's line, in line order, with their
// widths.
struct SeRaceAttr {
    const char* name;
    int width;
};
inline constexpr SeRaceAttr kSeRaceAttrs[] = {{"TrackCD", 2}, {"Kyori", 4},  {"SyubetuCD", 2}, {"JyokenCD5", 3},
                                              {"GradeCD", 1}, {"KigoCD", 3}, {"Ryakusyo6", 12}};
