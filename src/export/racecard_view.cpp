/*
 * Builds a RaceCardView from the race card hand-over's globals, and reads its two grids with null
 * checks, so a view without grids answers empty cells and no runners.
 */
#include "export/racecard_view.h"

#include "platform/stringgrid_model.h"
#include "racecard/handover.h"

#include <algorithm>

int RaceCardView::runnerCount() const
{
    // The header row is not a runner; max keeps a grid with no rows at 0 runners instead of -1.
    return umaList ? std::max(0, umaList->RowCount() - 1) : 0;
}

QString RaceCardView::uma(int col, int row) const
{
    return umaList ? umaList->Cells(col, row) : QString();
}

QString RaceCardView::kakoCell(int col, int row) const
{
    return kako ? kako->Cells(col, row) : QString();
}

RaceCardView activeRaceCard()
{
    RaceCardView v;
    v.lblDate = gShuLblDate;
    v.lblRaceNum = gShuLblRaceNum;
    v.lblRaceName = gShuLblRaceName;
    v.lblHTime = gShuLblHTime;
    v.lblCrs = gShuLblCrs;
    v.lblBiko = gShuLblBiko;
    v.umaList = gShuUmaList;
    v.kako = gShuKako;
    return v;
}
