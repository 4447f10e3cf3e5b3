#pragma once
// Hand-over variables of the opening protocol. There are no constructor arguments: an opener writes
// the values of the window it opens (trimmed texts of its cells and labels) right before it
// creates it, and the new window copies what it needs while it is created and never reads them
// again. They belong to nobody and are never cleared: a value stays until the next opener
// overwrites it. The opener's position is gOpnFrmTop and gOpnFrmLeft (app/globals.h).
#include <QString>

// Horse window: the mode ("通常" from a race card's runner grids, "服色" from its silks grid,
// "結果" from anywhere else), the horse's name as the opener shows it and its 10-digit KettoNum.
extern QString gOpnUmaMode;
extern QString gOpnBamei;
extern QString gOpnKettoNum;
// Race context of the horse window in the modes "通常" and "服色", beside the race card's
// opening variables gOpnRaceDate, gOpnJyoCD and gOpnRaceNum (racecard_dclr.h): the race label (東京11R), the course label
// (芝1600m外), and the runner's owner code, sex-and-age text (牡3) and SexCD ("1" .. "3"); its
// trainer code is gOpnChokyosiCode.
extern QString gOpnRaceLbl;
extern QString gOpnCrsLbl;
extern QString gOpnUmaBanusiCode;
extern QString gOpnSexBarei;
extern QString gOpnSexCD;

// Jockey, trainer, owner and breeder windows: the code and the name as the opener shows it.
extern QString gOpnKisyuCode;
extern QString gOpnKisyuName;
extern QString gOpnChokyosiCode;
extern QString gOpnChokyosiName;
extern QString gOpnBanusiCode;
extern QString gOpnBanusiName;
extern QString gOpnBreederCode;
extern QString gOpnBreederName;

// Sire or broodmare window: "種牡馬" or "繁殖牝馬", the breeding number and the name.
extern QString gOpnSbKind;
extern QString gOpnHansyokuNum;
extern QString gOpnHansyokuName;
