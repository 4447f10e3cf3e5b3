/*
 * Turns a JV-Data finishing-count field into a CHAKU_STAT_REC and formats its rates for display.
 */
#include "details/chaku_stat.h"

#include "platform/numfmt.h"

CHAKU_STAT_REC Get_Chaku_Stat(const QString& ChakuKaisu)
{
    int n[6];
    for (int i = 0; i < 6; ++i)
        n[i] = numfmt::strToIntDef(ChakuKaisu.mid(i * 6, 6), 0);
    CHAKU_STAT_REC r;
    r.Chaku1 = n[0];
    r.Chaku2 = n[1];
    r.Chaku3 = n[2];
    r.ChakuGai = n[3] + n[4] + n[5];
    r.Total = r.Chaku1 + r.Chaku2 + r.Chaku3 + r.ChakuGai;
    // For example, the counts 2, 1, 0, 1, 0, 0 give a total of 4, so Rate1 is 0.5, Rate2 is 0.75
    // and Rate3 is 0.75.
    if (r.Total >= 1) {
        const float total = float(r.Total);
        r.Rate1 = float(r.Chaku1) / total;
        r.Rate2 = float(r.Chaku1 + r.Chaku2) / total;
        r.Rate3 = float(r.Chaku1 + r.Chaku2 + r.Chaku3) / total;
    }
    return r;
}

QString Fmt_Chaku_Rate(const CHAKU_STAT_REC& Rec, float Rate)
{
    return Rec.Total < 1 ? QStringLiteral("-.---") : numfmt::formatFixed(double(Rate), 3);
}
