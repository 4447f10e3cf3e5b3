#pragma once
// The totals run's eight result grids as models, for the benchmarks that run it without a window.
#include "rating/rating_dclr.h"

#include <memory>

struct ShkGridModels {
    ShkGridModels()
    {
        for (int i = 0; i < kShkGridCount; ++i) {
            models[i] = std::make_unique<StringGridModel>();
            models[i]->setColCount(i == int(ShkGrid::Race) ? kShkRaceCols : 11);
            grids.grid[i] = models[i].get();
        }
    }
    std::unique_ptr<StringGridModel> models[kShkGridCount];
    ShkGridSet grids;
};
