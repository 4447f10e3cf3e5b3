#pragma once
// What the exports read of the active race card: the texts of its header labels and its two
// grids, taken from the race card's hand-over. Tests fill one without a race card window.
#include <QString>

class StringGridModel;

struct RaceCardView {
    QString lblDate;
    QString lblRaceNum;
    QString lblRaceName;
    QString lblHTime;
    QString lblCrs;
    QString lblBiko;
    const StringGridModel* umaList = nullptr; // runner grid; row 0 the header
    const StringGridModel* kako = nullptr;    // past-races grid, the same rows

    // Runner rows (1 .. runnerCount()); 0 without a runner grid.
    int runnerCount() const;
    // Cells of the two grids; empty outside them or without the grid.
    QString uma(int col, int row) const;
    QString kakoCell(int col, int row) const;
};

// The active race card as the hand-over holds it now (null grids when no card is active).
RaceCardView activeRaceCard();
