/*
 * Keeps the two race-card hooks in function-local statics and passes calls on to them. An empty
 * std::function is tested first, so calls made before a hook is installed do nothing.
 */
#include "rating/ui/shk_hooks.h"

namespace {
OpenRaceCardHook& openHook()
{
    static OpenRaceCardHook h;
    return h;
}
WriteMarkLineHook& markHook()
{
    static WriteMarkLineHook h;
    return h;
}
} // namespace

void setOpenRaceCardHook(OpenRaceCardHook hook)
{
    openHook() = std::move(hook);
}

void setWriteMarkLineHook(WriteMarkLineHook hook)
{
    markHook() = std::move(hook);
}

void openRaceCard(const RaceCardOpening& opening)
{
    if (openHook())
        openHook()(opening);
}

void writeMarkLine(const QString& yr, const QString& md, const QString& jc, const QString& rn, const QString& kai,
                   const QString& nch, const QString& yflg, const QString& yso, QStringList* unwritten)
{
    if (markHook())
        markHook()(yr, md, jc, rn, kai, nch, yflg, yso, unwritten);
}
