#pragma once
// The pedigree of a horse or a breeding horse in 30 boxes over four generations. The subject is
// box 0; the sire of box k is box 2k+1 and its dam box 2k+2, so odd boxes are sires and even
// boxes dams, and boxes 1 to 14 follow the order of the pedigree block of the UM and SK lines.
#include <QString>

#include <array>

struct KettoBox {
    QString name;
    QString eng;  // English name; empty when it equals the name shown
    QString byr;  // birth year
    QString iro;  // coat colour name
    QString san;  // birthplace
    QString num;  // the breeding number the box was looked up under
    QString ketto; // the ancestor's own horse number (HN KettoNum)
    bool navy = false; // the ancestor has a UM line (horse window only)
};

constexpr int kKettoBoxes = 30;

struct KettoBoxes {
    std::array<KettoBox, kKettoBoxes + 1> box; // 1 .. 30; box[0] is unused
    // The dam's breeding number (box 2), read by the siblings list with the dam's birth year.
    QString ha_num;
};

// Generation of a box: 1 parents (1-2), 2 grandparents (3-6), 3 great-grandparents (7-14),
// 4 the fourth generation (15-30).
int Ketto_Generation(int k);
// "種牡馬" for odd boxes, "繁殖牝馬" for even ones.
QString Ketto_Box_Kind(int k);
// The box colour as a Windows colour value: $E6C9A0 for odd boxes, $DDA0DD for even ones.
quint32 Ketto_Box_Color(int k);

// The horse window: boxes 1-14 named and numbered by the horse's UM line, else numbered by its
// SK line and named by HN; details from HN; the fourth generation from the HN parents of boxes
// 7-14; navy for every ancestor whose own horse number has a UM line.
KettoBoxes Set_Ketto_Uma(const QString& KettoNum);
// The breeding-horse window: one HN look-up per box, walking from the root's parents. A box
// without an HN line stays empty (its number shown) and leaves its own parents' boxes empty.
KettoBoxes Set_Ketto_Sb(const QString& HansyokuNum);

// The header of the breeding-horse window from its HN line.
struct SbHeader {
    QString Bamei;
    QString BameiEng; // empty when it equals the name
    QString KettoNum; // the breeding horse's own horse number, may be empty
    QString Color;    // coat colour name
    QString home;     // birthplace
    QString BYear;
    QString InYear;
    bool inYearShown = false; // ImportYear neither empty nor "0000"
};
SbHeader Get_Sb_Header(const QString& HansyokuNum);
