#pragma once
// Change notices of race day (WH horse weights, WE weather and going, AV scratchings and
// exclusions, JC jockey changes, TC post-time changes, CC course changes). They are never stored:
// the real-time updates read their fields and patch the stored race and runner lines. The layouts
// describe the records as delivered; positions follow the store's convention (record position
// minus 2), so RecordBuilder and readFieldA work on them like on every other type.
#include "store/layout.h"

const Layout& WH_Layout();
const Layout& WE_Layout();
const Layout& AV_Layout();
const Layout& JC_Layout();
const Layout& TC_Layout();
const Layout& CC_Layout();
