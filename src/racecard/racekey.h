#pragma once
// The key of the race a card shows. A card keeps the key it loaded as its own state: its header
// labels only show the race (read back from them, a card without post time at 札幌, 函館, 新潟 or
// 中京 would turn into a local racecourse).
#include <QString>

struct RaceKey {
    QString Year;     // 4 digits
    QString MonthDay; // mmdd
    QString JyoCD;    // racecourse code, 2 characters
    QString RaceNum;  // 2 digits

    // Year + MonthDay + JyoCD + RaceNum, the 12-character race key.
    QString text() const { return Year + MonthDay + JyoCD + RaceNum; }
    bool isEmpty() const { return text().isEmpty(); }
    // The racecourse code as an integer, 0 when it is no number.
    int jyo() const;
    // One of the ten JRA racecourses (01-10).
    bool isJra() const;
    bool operator==(const RaceKey&) const = default;
};

// The key of a load. With fromOpening (the card is being created or moved by ↓/↑) the opening
// variables choose it in this order, and the ones that chose it are emptied: gOpnShuRcList or
// gOpnShuToku set: gOpnRaceDate (trimmed), gOpnJyoCD, gOpnRaceNum; else gOpnShuPopup set: the
// four gOpnPop* parts (gOpnShuPopup back to 0); else a non-empty gOpnRaceDate with gOpnJyoCD and
// gOpnRaceNum. Otherwise, and always without fromOpening (a refresh by another window), the
// card's own key `kept`, and no variable is touched.
RaceKey Take_Opening_Key(const RaceKey& kept, bool fromOpening);
