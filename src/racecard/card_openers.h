#pragma once
// The race card's openers as data: which grid and column opens which window, what guards the
// opening, and which columns hand over the values. The card's double-click handlers walk this
// table (TfrMain::Opn_Card_Cell).
#include <QList>
#include <QString>

enum class CardOpens {
    Horse,         // horse window, mode "通常", with the race context
    HorseResult,   // horse window, mode "結果", name and KettoNum only
    HorseSilks,    // horse window, mode "服色", every value from runner row r + 1
    Jockey,        // jockey window after the look-up
    JockeyChange,  // as Jockey; the found record's short name is handed over
    Trainer,       // trainer window after the look-up
    Sire,          // sire window after the breeding-horse look-up
    Broodmare,     // broodmare window after the breeding-horse look-up
    Owner,         // owner window, no look-up
    Breeder,       // breeder window, no look-up
    UserMark,      // the user-mark dialog
    TrainingVideo, // plays the row's training video
};

enum class CardGuard {
    None,
    Filled,      // the name cell is not empty
    Named,       // the name cell is neither empty nor "**"
    Number,      // the key cell is a whole number other than 0 (a non-number counts as 0)
    ListRow,     // column 0 of the list row is not empty
    RunnerHorse, // KettoNum of the runner row (runner grid column 5) is not empty
    VideoKey,    // race videos are on and the key cell is not empty
};

struct CardOpener {
    const char* grid; // object name of the grid
    int col;          // the clicked column
    CardOpens opens;
    CardGuard guard;
    int nameCol;      // the name handed over (-1: none)
    int keyCol;       // KettoNum, code, breeding number or video key (-1: none)
    // Race context of a horse taken from the grid's own columns; -1 takes it from the runner
    // grid's row of the runner (owner 44, sex-age 6, trainer 14).
    int ownerCol = -1;
    int sexCol = -1;
    int trainerCol = -1;
};

// Every opener of the card, data rows only.
const QList<CardOpener>& Card_Openers();
// The opener of a grid's column; null when that column opens nothing.
const CardOpener* Find_Card_Opener(const QString& Grid, int Col);
// The class a target opens ("TfrUmaRes", "TfrKishu" ...); empty for a training video.
QString Card_Opener_Class(CardOpens Opens);
// The key-cell test of the guards Number: a whole number other than 0.
bool Is_Open_Number(const QString& Text);
