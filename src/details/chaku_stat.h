#pragma once
// A finishing-statistics row: the six counts of a JV-Data finishing-count field turned into 1st,
// 2nd, 3rd, out and total, with the win, top-two and top-three rates.
#include <QString>

struct CHAKU_STAT_REC {
    int Chaku1 = 0;
    int Chaku2 = 0;
    int Chaku3 = 0;
    int ChakuGai = 0; // 4th + 5th + unplaced
    int Total = 0;    // all six counts
    // Single-precision quotients of 1st, 1st + 2nd and 1st + 2nd + 3rd by the total; 0 without runs.
    float Rate1 = 0;
    float Rate2 = 0;
    float Rate3 = 0;
};

// The row of a finishing-count field: six counts of six digits (1st, 2nd, 3rd, 4th, 5th,
// unplaced); a count that is no number counts 0.
CHAKU_STAT_REC Get_Chaku_Stat(const QString& ChakuKaisu);
// A rate shown fixed with three decimals ("0.123"), or "-.---" when the row has no runs.
QString Fmt_Chaku_Rate(const CHAKU_STAT_REC& Rec, float Rate);
