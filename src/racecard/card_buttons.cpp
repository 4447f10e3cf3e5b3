/*
 * Turns the JV-Link version and a race's state into on/off flags for the race card's buttons. The
 * JV-Link version is read once as a number and compared against fixed thresholds (240, 320, 430).
 * Only Card_Video_Gates calls into JV-Link.
 */
#include "racecard/card_buttons.h"

#include "platform/jvlink.h"
#include "platform/numfmt.h"

int JVLink_Version_Number(const QString& Version)
{
    // Text that is not a number reads as 0, which falls below every version threshold used here.
    return numfmt::strToIntDef(Version, 0);
}

CreationGates Card_Creation_Gates(int Version, bool RaceVtr)
{
    CreationGates g;
    g.crsDsp = Version >= 320;
    // The race video and the training videos share one gate.
    g.vtr = g.ckGet = Version >= 240 && RaceVtr;
    g.pdk = Version >= 430 && RaceVtr;
    return g;
}

LoadButtons Card_Load_Buttons(const QString& Status, const QString& OddsFinal, bool Jra, const QString& UmaDbMode)
{
    LoadButtons b;
    // Statuses "1" and "9" turn off both buttons; "7" turns off only the odds button.
    const bool noRace = Status == u"1" || Status == u"9";
    b.result = !noRace;
    b.oddsGet = UmaDbMode != u"禁止" && Jra && !noRace && Status != u"7" && OddsFinal.isEmpty();
    return b;
}

bool Card_CrsDsp_Enabled(int Version, bool Jra, const QString& Surface)
{
    return Version >= 320 && Jra && (Surface == u"芝" || Surface == u"ダ");
}

VideoGates Card_Video_Gates(TJVLink& JV, int Version, bool RaceVtr, const RaceKey& Key)
{
    VideoGates g;
    if (!RaceVtr)
        return g;
    if (Version >= 240)
        g.vtr = JV.JVMVCheck(Key.text()) > 0;
    if (Version >= 430)
        g.pdk = JV.JVMVCheckWithType(QStringLiteral("01"), Key.text()) > 0;
    return g;
}
