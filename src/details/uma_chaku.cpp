/*
 * Tallies the placings of a horse's listed runs into the 13 counters of UmaChakuCounts and turns
 * them into label texts. After Clr_Chaku_Cnt, Add_Chaku_Cnt is called once per run. It adds the
 * run to the all-runs category and to whichever central, surface, direction, going and
 * opening-race categories its codes fall into. Dsp_Chaku_Cnt then formats the counters and decides
 * whether the relative group is shown.
 */
#include "details/uma_chaku.h"

#include "platform/numfmt.h"
#include "store/code_tables.h"
#include "store/text_helpers.h"

namespace {

bool within(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// The surface letter of a key or track-distance: its first Shift-JIS character.
QString surface(const QString& key)
{
    return Cpy_SJIS_Str(key, 1, 2);
}

// Counts {3, 12, 0, 105} give " 3-12- 0-105": each is padded on the left to two characters, and a
// wider number keeps all its digits.
QString countsText(const int* n)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QString::number(n[i]).rightJustified(2, u' ');
    return parts.join(u'-');
}

} // namespace

void Clr_Chaku_Cnt(UmaChakuCounts& c)
{
    c = UmaChakuCounts();
}

void Add_Chaku_Cnt(UmaChakuCounts& c, const QString& JyoCD, const QString& TrackCD, const QString& TrackDist,
                   const QString& Going, const QString& Jyuni, const QString& OpenJyoCD, const QString& Key)
{
    // A placing that is not a number, or is 0, counts nowhere. Places 1 to 3 go to slots 0 to 2,
    // and any other number goes to slot 3, the out slot.
    const int place = numfmt::strToIntDef(Jyuni, 0);
    if (place == 0)
        return;
    const int k = place <= 3 && place >= 1 ? place - 1 : 3;
    const auto add = [&](int category) { ++c.n[category][k]; };
    const int n = numfmt::strToIntDef(JyoCD, 0);
    const int open = numfmt::strToIntDef(OpenJyoCD, 0);
    const int t = numfmt::strToIntDef(TrackCD, 0);
    const bool heavy = Going == u"重" || Going == u"不";
    const bool sameCourse = JyoCD == OpenJyoCD;
    const QString keySurface = surface(Key);

    add(kChaSogo);
    if (within(n, 1, 10)) {
        add(kChaChuo);
        // Track codes 10-22 count as turf and 23-29 as dirt. Code 10 and dirt codes 27-29 add to
        // the surface total but to neither direction.
        if (within(t, 10, 22)) {
            add(kSibaSogo);
            if (within(t, 11, 16))
                add(kSibaLeft);
            else if (within(t, 17, 22))
                add(kSibaRight);
            if (heavy)
                add(kSibaOmo);
            if (sameCourse && keySurface == u"芝")
                add(kCrsChaku);
        } else if (within(t, 23, 29)) {
            add(kDartSogo);
            if (t == 23 || t == 25)
                add(kDartLeft);
            else if (t == 24 || t == 26)
                add(kDartRight);
            if (heavy)
                add(kDartOmo);
            if (sameCourse && keySurface == u"ダ")
                add(kCrsChaku);
        }
        if (within(t, 10, 29) && sameCourse && TrackDist == Key)
            add(kDstChaku);
        if (TrackDist == Key)
            add(kSameChaku);
    }
    // A non-central run counts here only when the opening race is non-central too, and only its
    // dirt runs reach the course and same-distance counters.
    if (within(open, 11, 99) && within(n, 11, 99)) {
        if (within(t, 23, 29)) {
            if (sameCourse && keySurface == u"ダ")
                add(kCrsChaku);
            if (TrackDist == Key)
                add(kSameChaku);
        }
        if (sameCourse && TrackDist == Key)
            add(kDstChaku);
    }
    // A JyoCD that is not empty but reads as 0 still counts toward same surface and distance.
    if (n == 0 && !JyoCD.isEmpty() && TrackDist == Key)
        add(kSameChaku);
}

UmaChakuLabels Dsp_Chaku_Cnt(const UmaChakuCounts& c, const QString& OpenJyoName, const QString& Key)
{
    UmaChakuLabels l;
    // Slots 0-9 take categories 1 (kChaSogo) to 10 (kDartOmo).
    for (int i = 0; i < 10; ++i)
        l.counts[i] = countsText(c[kChaSogo + i]);
    const int code = numfmt::strToIntDef(Cnv_Name_JyoCD(OpenJyoName), 0);
    l.relativeShown = (within(code, 1, 10) && surface(Key) != u"障") || within(code, 11, 99);
    if (l.relativeShown) {
        l.lbl_DstChaku = countsText(c[kDstChaku]);
        l.lbl_CrsChaku = countsText(c[kCrsChaku]);
        l.lbl_SameChaku = countsText(c[kSameChaku]);
        // Cpy_SJIS_Str takes bytes 1-4, which are the surface letter's two bytes and the first two
        // digits of the distance.
        l.lbl_RaceDst = OpenJyoName + Cpy_SJIS_Str(Key, 1, 4);
        l.lbl_RaceCrs = OpenJyoName + surface(Key);
        l.lbl_SameDist = Key;
    }
    return l;
}
