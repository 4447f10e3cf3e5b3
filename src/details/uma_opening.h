#pragma once
// What the horse window takes from the hand-over variables while it is created. It keeps these
// values and never reads the variables again, so that later openings cannot change what it shows
// or which owner's silks it fetches.
#include <QString>

struct UmaOpening {
    QString mode;     // "通常", "服色" or "結果"; any other text gives no horse
    QString KettoNum; // the key of everything the window shows
    QString Bamei;    // the name as the opener shows it
    // Race context, used in the race modes only.
    QString RaceDate; // yyyymmdd
    QString RaceLbl;  // 東京11R
    QString CrsLbl;   // 芝1600m外
    QString JyoCD;
    QString RaceNum;
    QString BanusiCode; // the runner's owner at that race
    QString SexBarei;   // 牡3
    QString SexCD;
    QString ChokyosiCode;
    // Derived while opening: the racecourse code of the race label and the same-distance key of
    // the course label (empty in "結果" mode).
    QString openJyoCD;
    QString sameDistKey;

    // "通常" or "服色": opened from a race card.
    bool raceMode() const;
};

// Copies the hand-over variables (gOpnUmaMode, gOpnKettoNum ...) as the window's creation reads
// them, with the derived values.
UmaOpening Get_Uma_Opening();
// The same-distance key of a course label, cut on its Shift-JIS bytes: a label starting with
// "芝" gives its first six bytes (芝1600); any other its first two bytes followed by bytes 7 to 10
// (ダート1200m gives ダ1200).
QString Get_SameDist_Key(const QString& CrsLbl);
