/*
 * Builds pedigree boxes and the header of a breeding horse from UM, SK and HN records. Boxes are
 * numbered like a binary heap: box k's sire is 2k+1 and its dam 2k+2. So 1–2 are parents, 3–6
 * grandparents, 7–14 great-grandparents, and 15 up to kKettoBoxes the fourth generation; odd boxes
 * are sires. Set_Ketto_Uma starts from a race horse and Set_Ketto_Sb from a breeding horse's
 * parents, and both fill box details by generation through fillDetails.
 */
#include "details/ketto.h"

#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/horsemaster.h"
#include "store/text_helpers.h"

namespace {

QString hnField(const QByteArray& hn, const char* name)
{
    return lineField(hn, Get_HN_FieldA, name);
}

// The texts of a box that its generation shows, from its HN line; the English name is compared
// with the name the box shows.
void fillDetails(KettoBox& b, int k, const QByteArray& hn)
{
    // The box name must already be set, since the English name is blanked when equal to it.
    // Generations 1 and 2 get the English name and colour; only generation 1 gets SanchiName.
    const int gen = Ketto_Generation(k);
    b.byr = hnField(hn, "BirthYear");
    b.ketto = hnField(hn, "KettoNum");
    if (gen <= 2) {
        const QString eng = hnField(hn, "BameiEng");
        b.eng = eng == b.name ? QString() : eng;
        b.iro = Cnv_KeiroCD_Name(hnField(hn, "KeiroCD"));
    }
    if (gen == 1)
        b.san = hnField(hn, "SanchiName");
}

} // namespace

int Ketto_Generation(int k)
{
    // For example, k 5 gives 2, k 14 gives 3 and k 15 gives 4.
    return k <= 2 ? 1 : k <= 6 ? 2 : k <= 14 ? 3 : 4;
}

QString Ketto_Box_Kind(int k)
{
    return k % 2 ? QStringLiteral("種牡馬") : QStringLiteral("繁殖牝馬");
}

quint32 Ketto_Box_Color(int k)
{
    return k % 2 ? 0xE6C9A0 : 0xDDA0DD;
}

KettoBoxes Set_Ketto_Uma(const QString& KettoNum)
{
    KettoBoxes out;
    auto& box = out.box;
    const QByteArray um = Fnd_UM_Rec(KettoNum.trimmed());
    // With a UM record the first 14 boxes come from its Ketto3Info fields; otherwise they come
    // from the SK record's HansyokuNum fields, with names looked up in HN.
    if (!um.trimmed().isEmpty()) {
        for (int k = 1; k <= 14; ++k) {
            const QByteArray i = QByteArray::number(k);
            box[k].name = lineField(um, Get_UM_FieldA, QString::fromLatin1("Ketto3InfoBamei" + i));
            box[k].num = lineField(um, Get_UM_FieldA, QString::fromLatin1("Ketto3InfoHansyokuNum" + i));
        }
    } else {
        const QByteArray sk = Fnd_SK_Rec(KettoNum.trimmed());
        for (int k = 1; k <= 14; ++k) {
            box[k].num = lineField(sk, Get_SK_FieldA, QString::fromLatin1("HansyokuNum" + QByteArray::number(k)));
            box[k].name = hnField(Fnd_HN_Rec(box[k].num), "Bamei");
        }
    }
    for (int k = 1; k <= 14; ++k) {
        const QByteArray hn = Fnd_HN_Rec(box[k].num);
        fillDetails(box[k], k, hn);
        // Only boxes 7 to 14 go on: k 7 sets the numbers of boxes 15 and 16, and k 14 those of 29
        // and 30.
        if (k < 7)
            continue;
        // The fourth generation: the HN parents of the great-grandparents.
        box[2 * k + 1].num = hnField(hn, "HansyokuFNum");
        box[2 * k + 2].num = hnField(hn, "HansyokuMNum");
    }
    for (int k = 15; k <= kKettoBoxes; ++k) {
        const QByteArray hn = Fnd_HN_Rec(box[k].num);
        box[k].name = hnField(hn, "Bamei");
        fillDetails(box[k], k, hn);
    }
    out.ha_num = box[2].num;
    // navy is true only for a box with a KettoNum that has a UM record.
    for (int k = 1; k <= kKettoBoxes; ++k)
        box[k].navy = !box[k].ketto.isEmpty() && !Fnd_UM_Rec(box[k].ketto).trimmed().isEmpty();
    return out;
}

KettoBoxes Set_Ketto_Sb(const QString& HansyokuNum)
{
    KettoBoxes out;
    auto& box = out.box;
    const QByteArray root = Fnd_HN_Rec(HansyokuNum.trimmed());
    box[1].num = hnField(root, "HansyokuFNum");
    box[2].num = hnField(root, "HansyokuMNum");
    for (int k = 1; k <= kKettoBoxes; ++k) {
        const QByteArray hn = Fnd_HN_Rec(box[k].num);
        box[k].name = hnField(hn, "Bamei");
        fillDetails(box[k], k, hn);
        // The loop runs upwards and 2k+1 > k, so each box's number is set before the loop reaches
        // it. The guard skips boxes whose parents would fall past kKettoBoxes.
        if (2 * k + 2 <= kKettoBoxes) {
            box[2 * k + 1].num = hnField(hn, "HansyokuFNum");
            box[2 * k + 2].num = hnField(hn, "HansyokuMNum");
        }
    }
    out.ha_num = box[2].num;
    return out;
}

SbHeader Get_Sb_Header(const QString& HansyokuNum)
{
    const QByteArray hn = Fnd_HN_Rec(HansyokuNum.trimmed());
    SbHeader h;
    h.Bamei = hnField(hn, "Bamei");
    const QString eng = hnField(hn, "BameiEng");
    h.BameiEng = eng == h.Bamei ? QString() : eng;
    h.KettoNum = hnField(hn, "KettoNum");
    h.Color = Cnv_KeiroCD_Name(hnField(hn, "KeiroCD"));
    h.home = hnField(hn, "SanchiName");
    h.BYear = hnField(hn, "BirthYear");
    h.InYear = hnField(hn, "ImportYear");
    // An empty import year and "0000" both leave it hidden.
    h.inYearShown = !h.InYear.isEmpty() && h.InYear != u"0000";
    return h;
}
