/*
 * Copies the global hand-over values into an UmaOpening, step by step by mode. An unknown mode
 * keeps only the mode, and "結果" adds the horse key and name. The race modes add the race context
 * and two derived keys.
 */
#include "details/uma_opening.h"

#include "racecard/racecard_dclr.h"
#include "store/code_tables.h"
#include "store/text_helpers.h"

bool UmaOpening::raceMode() const
{
    return mode == u"通常" || mode == u"服色";
}

QString Get_SameDist_Key(const QString& CrsLbl)
{
    if (Cpy_SJIS_Str(CrsLbl, 1, 2) == u"芝")
        return Cpy_SJIS_Str(CrsLbl, 1, 6);
    // Byte positions are 1-based: the first character's two bytes, then four bytes from byte 7.
    return Cpy_SJIS_Str(CrsLbl, 1, 2) + Cpy_SJIS_Str(CrsLbl, 7, 4);
}

UmaOpening Get_Uma_Opening()
{
    UmaOpening o;
    o.mode = gOpnUmaMode;
    if (!o.raceMode() && o.mode != u"結果")
        return o;
    o.KettoNum = gOpnKettoNum;
    o.Bamei = gOpnBamei;
    if (!o.raceMode())
        return o;
    o.RaceDate = gOpnRaceDate;
    o.RaceLbl = gOpnRaceLbl;
    o.CrsLbl = gOpnCrsLbl;
    o.JyoCD = gOpnJyoCD;
    o.RaceNum = gOpnRaceNum;
    o.BanusiCode = gOpnUmaBanusiCode;
    o.SexBarei = gOpnSexBarei;
    o.SexCD = gOpnSexCD;
    o.ChokyosiCode = gOpnChokyosiCode;
    o.openJyoCD = Cnv_Name_JyoCD(Cpy_SJIS_Str(o.RaceLbl, 1, 4));
    o.sameDistKey = Get_SameDist_Key(o.CrsLbl);
    return o;
}
