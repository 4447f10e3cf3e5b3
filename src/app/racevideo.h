#pragma once
// Race and paddock videos of open race cards: the race key a race card shows, and the switching
// of its video buttons. A race card is any window whose caption contains "出馬表" and whose
// controls carry the names lbl_Date, lbl_RaceNum, lbl_h_time, btnVtr, btnPdk and btnCKGet.
#include <QString>

class QWidget;
class TJVLink;

struct RaceVideoKey {
    QString key;          // yyyymmdd + racecourse code + race number, 12 characters
    bool hasRace = false; // false when the race number is 0 or not a number
};

// The race key from the race card's date (yyyymmdd), its racecourse-and-race text (two full-width
// characters, two digits, "R") and its post time: "--：--" marks a local race, whose racecourses
// shared with central racing take their local names.
RaceVideoKey raceVideoKey(const QString& date, const QString& raceNum, const QString& postTime);
// The same from the race card's three labels.
RaceVideoKey raceVideoKey(const QWidget& card);

// Caption tests: race cards (local graded race cards included), and the same without them.
bool isRaceCard(const QWidget& w);
bool isCentralRaceCard(const QWidget& w);

// The settings window's switch of a race card's video buttons: with the videos on, the
// training-video button from JV-Link version 430, the race video and (from 430) the paddock video
// as JV-Link reports them; with the videos off, all three disabled.
void setCardVideoButtons(QWidget& card, TJVLink& jv, int jvVersion, bool raceVtr);

// The settings window's switch of the race videos on one open window: a central race card gets
// its video buttons set; a horse window ("競走馬データ") its btnMvlstGet and a training-video list
// ("調教映像一覧") its btnUpdList, enabled exactly while the videos are on.
void switchVideoControls(QWidget& window, TJVLink& jv, int jvVersion, bool raceVtr);

// One pass of the availability check over a race card: asks JV-Link only about buttons still
// disabled, the paddock video only from version 430.
void checkCardVideos(QWidget& card, TJVLink& jv, int jvVersion);

// Plays the race video of a race key (the command of a race row's pop-up menu): a race without a
// video on the service shows "当該レースの映像はありません"; a play that fails shows an error box,
// "サーバーメンテナンス中です" for -504, else its code.
void Play_Race_Video(QWidget* parent, TJVLink& jv, const QString& key);
