#pragma once
// Chief header of the race card: the race card's process-wide values and every public header of
// the race card.
#include "racecard/racekey.h"

#include <QString>

class StringGrid;
class StringGridModel;
class TfrMain;

// Opening variables of a race card: the opener sets them right before it creates the card, which
// reads (and empties) them while it is created; ↓/↑ navigation uses them for its reload too. The
// flags are 1 when set. The local graded flag gOpnShuChiGrd lives with the frame's globals.
extern QString gOpnShuMode;   // "過去": a past race, opened with the result tab in front
extern int gOpnShuRcList;     // opened from the race list
extern int gOpnShuToku;       // a special registration (entries of the TK record)
extern int gOpnShuPopup;      // opened from a race pop-up: the key is in the gOpnPop* parts
extern QString gOpnRaceDate;  // race date yyyymmdd (also the horse window's race context)
extern QString gOpnJyoCD;     // racecourse code
extern QString gOpnRaceNum;   // race number, two digits
extern QString gOpnPopYear;   // key parts of the race under a pop-up menu
extern QString gOpnPopMonthDay;
extern QString gOpnPopJyoCD;
extern QString gOpnPopRaceNum;
// The one pop-up key: the 12-character race key under a race pop-up menu, or the training-video
// key under the race card's training-video pop-up.
extern QString gOpnPopKey;

// Opening variables of a local graded race card (gOpnShuChiGrd set): the race assembled in the
// entry window. The card reads them while it is created and empties the date, racecourse,
// distance, race name and grid; the race number and post time keep their values.
extern QString gOpnChiDate;     // yyyymmdd
extern QString gOpnChiJyoName;  // racecourse name
extern QString gOpnChiDist;     // track and distance (ダ2000)
extern QString gOpnChiRaceName;
extern QString gOpnChiRaceNum;  // digits or empty
extern QString gOpnChiHour;     // post time, digits or empty
extern QString gOpnChiMinute;
extern const StringGridModel* gOpnChiGrid; // the entry grid; its rows 1 to the last are the runners

// The race card created last; null when that card closed (callers cope with none).
extern TfrMain* frMain;

// The course map window's key (yyyymmdd, JyoCD, Kyori, TrackCD), set by the card that opens it.
extern QString gCrsDspKey;

// The user-mark dialog's hand-over, set by the card that opens it (with gOpnRaceDate,
// gOpnRaceLbl, gOpnBamei and the opener's position).
extern QString gUsyMark;    // the runner's mark as shown (runner grid column 3)
extern QString gUsyUmaban;  // its horse number as shown (runner grid column 1)
extern int gUsyRow;         // its row in the grid the dialog was opened from
extern int gUsyFromIdx;     // -1 from the index grid, 0 from a runner grid
extern QString gUsyNoSave;  // "nosave" when the card does not store marks, else empty
// The opening card's grids; column 3 of each is the user-mark column.
extern StringGrid* gUsyUmaList;
extern StringGrid* gUsySubList1;
extern StringGrid* gUsySubList2;
extern StringGrid* gUsySubList3;
extern StringGrid* gUsySubList4;
extern StringGrid* gUsySubList5;
extern StringGrid* gUsyTanfuku;
extern StringGrid* gUsyIdxList;
// The key the opening card keeps: the race whose runner line gets the mark (its labels would name
// a local race at a central racecourse by the central code).
extern RaceKey gUsyRaceKey;

#include "racecard/card_buttons.h"
#include "racecard/card_header.h"
#include "racecard/card_layouts.h"
#include "racecard/card_openers.h"
#include "racecard/card_runners.h"
#include "racecard/card_silks.h"
#include "racecard/card_video.h"
#include "racecard/chigrd.h"
#include "racecard/chigrd_card.h"
#include "racecard/chigrd_file.h"
#include "racecard/frchigrd.h"
#include "racecard/frcrsdsp.h"
#include "racecard/chi_names.h"
#include "racecard/chihkn.h"
#include "racecard/dtlist.h"
#include "racecard/frchdtwd.h"
#include "racecard/frchihkn.h"
#include "racecard/frchjedt.h"
#include "racecard/frdtlist.h"
#include "racecard/frmain.h"
#include "racecard/frrcsel.h"
#include "racecard/fruseryoso.h"
#include "racecard/frwinf.h"
#include "racecard/handover.h"
#include "racecard/joken_seiseki.h"
#include "racecard/index_tab.h"
#include "racecard/kako_grid.h"
#include "racecard/local_windows.h"
#include "racecard/opening.h"
#include "racecard/racecard_windows.h"
#include "racecard/raceday.h"
#include "racecard/raceday_top.h"
#include "racecard/racekey.h"
#include "racecard/racelist_load.h"
#include "racecard/racelist_paint.h"
#include "racecard/result_button.h"
#include "racecard/result_tab.h"
#include "racecard/subtab_paint.h"
#include "racecard/subtabs.h"
#include "racecard/user_yoso.h"
#include "racecard/win5_info.h"
