/*
 * Reads a race key's racecourse code as a number and picks the key a card loads, emptying the
 * opening globals that supplied the chosen key.
 */
#include "racecard/racekey.h"

#include "platform/numfmt.h"
#include "racecard/racecard_dclr.h"

int RaceKey::jyo() const
{
    return numfmt::strToIntDef(JyoCD, 0);
}

bool RaceKey::isJra() const
{
    // strToIntDef falls back to 0, so an empty or non-numeric code is never a JRA course.
    return jyo() >= 1 && jyo() <= 10;
}

namespace {

RaceKey takeDateKey(const QString& date)
{
    // Year and mmdd are cut from the date string: "20240526" gives "2024" and "0526".
    const RaceKey k{date.left(4), date.mid(4, 4), gOpnJyoCD, gOpnRaceNum};
    gOpnRaceDate.clear();
    gOpnJyoCD.clear();
    gOpnRaceNum.clear();
    return k;
}

RaceKey takePopupKey()
{
    const RaceKey k{gOpnPopYear, gOpnPopMonthDay, gOpnPopJyoCD, gOpnPopRaceNum};
    gOpnShuPopup = 0;
    gOpnPopYear.clear();
    gOpnPopMonthDay.clear();
    gOpnPopJyoCD.clear();
    gOpnPopRaceNum.clear();
    return k;
}

} // namespace

RaceKey Take_Opening_Key(const RaceKey& kept, bool fromOpening)
{
    if (!fromOpening)
        return kept;
    if (gOpnShuRcList != 0 || gOpnShuToku != 0)
        return takeDateKey(gOpnRaceDate.trimmed());
    if (gOpnShuPopup != 0)
        return takePopupKey();
    if (!gOpnRaceDate.isEmpty())
        return takeDateKey(gOpnRaceDate);
    return kept;
}
