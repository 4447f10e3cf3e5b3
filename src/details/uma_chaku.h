#pragma once
// The condition statistics of the horse window: how often the listed runs finished first, second,
// third and out of the first three, in ten fixed categories and three relative to the opening race.
#include <QString>

// Category numbers (1-based, as the counters are laid out).
enum UmaChakuCategory {
    kChaSogo = 1,  // all runs
    kChaChuo,      // central (JyoCD 1-10)
    kSibaSogo,     // central turf
    kSibaRight,
    kSibaLeft,
    kSibaOmo,      // turf, going 重 or 不
    kDartSogo,     // central dirt
    kDartRight,
    kDartLeft,
    kDartOmo,
    kCrsChaku,     // same racecourse and surface
    kSameChaku,    // same surface and distance
    kDstChaku,     // same racecourse and distance
    kChakuCategories = kDstChaku
};

// The counters: 13 categories by first, second, third and out.
struct UmaChakuCounts {
    int n[kChakuCategories + 1][4] = {};
    const int* operator[](int category) const { return n[category]; }
};

void Clr_Chaku_Cnt(UmaChakuCounts& c);
// Counts one listed run: its JyoCD and TrackCD, its track-distance (芝1600), its going (良 ...
// "**", "--"), the history's placing text (a number; 消, 除, 止 and 失 count nowhere), the opening
// race's JyoCD and same-distance key (both empty in "結果" mode).
void Add_Chaku_Cnt(UmaChakuCounts& c, const QString& JyoCD, const QString& TrackCD, const QString& TrackDist,
                   const QString& Going, const QString& Jyuni, const QString& OpenJyoCD, const QString& Key);

// The label texts: the ten fixed count labels in category order, and the relative group.
struct UmaChakuLabels {
    QString counts[10];  // lbl_ChaSogo, lbl_ChaChuo, lbl_SibaSogo ... lbl_DartOmo
    bool relativeShown = false;
    QString lbl_DstChaku; // the three count labels; empty when the group is hidden
    QString lbl_CrsChaku;
    QString lbl_SameChaku;
    QString lbl_RaceDst;  // 東京芝16
    QString lbl_RaceCrs;  // 東京芝
    QString lbl_SameDist; // 芝1600
};
// The texts of the counters: each category's four counts right-aligned in two characters and
// joined by "-". The relative group shows for a central racecourse unless the key is an obstacle
// key, and for any racecourse code 11 to 99. OpenJyoName: the opening racecourse's name.
UmaChakuLabels Dsp_Chaku_Cnt(const UmaChakuCounts& c, const QString& OpenJyoName, const QString& Key);
