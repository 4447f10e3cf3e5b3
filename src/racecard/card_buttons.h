#pragma once
// Which commands of a race card are on: the odds and result buttons by the race's state, and the
// video and course-map buttons by the JV-Link version.
#include "racecard/racekey.h"

#include <QString>

class TJVLink;

// The JV-Link version as a number ("0490" is 490), 0 when it is no number.
int JVLink_Version_Number(const QString& Version);

// The buttons at creation: the course map from version 320; the race video and the training
// videos from 240, the paddock video from 430, each then as race videos are switched on.
struct CreationGates {
    bool crsDsp = false;
    bool vtr = false;
    bool ckGet = false;
    bool pdk = false;
};
CreationGates Card_Creation_Gates(int Version, bool RaceVtr);

// "オッズ更新" and "レース結果" after a load, from the race's status (DataKubun), the final-odds
// mark of Chk_Odds_Fin and the data mode ("禁止": read-only). The result button is on unless the
// race has only entries ("1") or was cancelled ("9"); the odds button only for a JRA race that is
// neither of those nor final ("7") and whose odds are not final yet, and never read-only.
struct LoadButtons {
    bool oddsGet = false;
    bool result = false;
};
LoadButtons Card_Load_Buttons(const QString& Status, const QString& OddsFinal, bool Jra, const QString& UmaDbMode);

// The course-map button after a load: from version 320, for a JRA race on turf or dirt
// (surface: the first two Shift-JIS bytes of the course label).
bool Card_CrsDsp_Enabled(int Version, bool Jra, const QString& Surface);

// The race video and paddock buttons after a load: from versions 240 and 430 and only with race
// videos on, each as JV-Link reports the video published (JVMVCheck, JVMVCheckWithType "01").
// JV-Link is asked only when the answer matters.
struct VideoGates {
    bool vtr = false;
    bool pdk = false;
};
VideoGates Card_Video_Gates(TJVLink& JV, int Version, bool RaceVtr, const RaceKey& Key);
