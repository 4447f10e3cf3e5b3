#pragma once
// What the prediction totals window needs of the race card, which is built on top of the rating
// engine: the race-card library installs these hooks; until it does they do nothing.
#include <QString>

#include <functional>

class QWidget;

// An opening of the race card: a plain one (mode "過去" shows the result tab first) with the race
// date, racecourse code and race number, or a pop-up one (the pop-up flag set, the race-list and
// special-registration flags cleared) with the four parts of the pop-up race key.
struct RaceCardOpening {
    QString mode;     // gOpnShuMode
    QString raceDate; // gOpnRaceDate, yyyymmdd
    QString jyoCD;    // gOpnJyoCD
    QString raceNum;  // gOpnRaceNum
    bool popup = false; // gOpnShuPopup
    QString popYear;     // gOpnPopYear
    QString popMonthDay; // gOpnPopMonthDay
    QString popJyoCD;    // gOpnPopJyoCD
    QString popRaceNum;  // gOpnPopRaceNum
    QWidget* owner = nullptr; // the window that opens the card and owns it
};
using OpenRaceCardHook = std::function<void(const RaceCardOpening&)>;

// Writes a race's line of the horse-mark file (the race card's Upd_TGY_File): the race, the
// Kaiji and Nichiji of its runner lines, the caller id and the mark source ("CPU" or "USR").
// Marks code page 932 lacks go to *unwritten.
using WriteMarkLineHook =
    std::function<void(const QString& yr, const QString& md, const QString& jc, const QString& rn, const QString& kai,
                       const QString& nch, const QString& yflg, const QString& yso, QStringList* unwritten)>;

void setOpenRaceCardHook(OpenRaceCardHook hook);
void setWriteMarkLineHook(WriteMarkLineHook hook);
// Run the installed hook; nothing happens while none is installed.
void openRaceCard(const RaceCardOpening& opening);
void writeMarkLine(const QString& yr, const QString& md, const QString& jc, const QString& rn, const QString& kai,
                   const QString& nch, const QString& yflg, const QString& yso, QStringList* unwritten);
