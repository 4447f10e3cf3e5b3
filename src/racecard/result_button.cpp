/*
 * Rules that follow the result button without a window: which video buttons to enable and whether
 * results are still missing.
 */
#include "racecard/result_button.h"

#include "platform/jvlink.h"
#include "platform/numfmt.h"

VideoGates Result_Video_Gates(TJVLink* JV, int Version, bool RaceVtr, const RaceKey& Key, VideoGates Now)
{
    // JV-Link is queried only when the version, the video setting and a disabled button allow it,
    // and JV is not null.
    auto gate = [&](bool on, int from, auto check) { return Version >= from && RaceVtr && (on || (JV && check() > 0)); };
    return {gate(Now.vtr, 240, [&] { return JV->JVMVCheck(Key.text()); }),
            gate(Now.pdk, 430, [&] { return JV->JVMVCheckWithType(QStringLiteral("01"), Key.text()); })};
}

bool Res_Not_Yet(const QString& Status)
{
    // "A" and "B" are results; an empty status reads as 0.
    return numfmt::strToIntDef(Status, Status.isEmpty() ? 0 : 3) < 3;
}
