/*
 * Builds the runner record layout and the runner stored-line layout from one shared field list, so
 * both hold DataKubun to RecordUpKubun at the same places; each layout is built once, on first
 * use, and returned by reference.
 */
#include "store/runner_layout.h"

namespace {

// The runner fields that the record and the stored line share, DataKubun to RecordUpKubun.
void runnerFields(LayoutBuilder& b)
{
    b.raceHead().f("Wakuban", 1).f("Umaban", 2).f("KettoNum", 10).f("Bamei", 36)
        .f("UmaKigoCD", 2).f("SexCD", 1).f("HinsyuCD", 1).f("KeiroCD", 2).f("Barei", 2).f("TozaiCD", 1)
        .f("ChokyosiCode", 5).f("ChokyosiRyakusyo", 8).f("BanusiCode", 6).f("BanusiName", 64)
        .f("Fukusyoku", 60).f("reserved1", 60).f("Futan", 3).f("FutanBefore", 3).f("Blinker", 1)
        .f("reserved2", 1).f("KisyuCode", 5).f("KisyuCodeBefore", 5).f("KisyuRyakusyo", 8)
        .f("KisyuRyakusyoBefore", 8).f("MinaraiCD", 1).f("MinaraiCDBefore", 1).f("BaTaijyu", 3)
        .f("ZogenFugo", 1).f("ZogenSa", 3).f("IJyoCD", 1).f("NyusenJyuni", 2).f("KakuteiJyuni", 2)
        .f("DochakuKubun", 1).f("DochakuTosu", 1).f("Time", 4).f("ChakusaCD", 3).f("ChakusaCDP", 3)
        .f("ChakusaCDPP", 3);
    for (int k = 1; k <= 4; ++k)
        b.f(QStringLiteral("Jyuni%1c").arg(k), 2);
    b.f("Odds", 4).f("Ninki", 2).f("Honsyokin", 8).f("Fukasyokin", 8).f("reserved3", 3).f("reserved4", 3)
        .f("HaronTimeL4", 3).f("HaronTimeL3", 3);
    for (int k = 1; k <= 3; ++k)
        b.f(QStringLiteral("ChakuUma_KettoNum%1").arg(k), 10).f(QStringLiteral("ChakuUma_Bamei%1").arg(k), 36);
    b.f("TimeDiff", 4).f("RecordUpKubun", 1);
}

} // namespace

const Layout& SE_RecLayout()
{
    // A function-local static: it is built on the first call only, and later calls return the same
    // layout.
    static const Layout l = [] {
        LayoutBuilder b("SE", 555, 553);
        runnerFields(b);
        // The unnamed 16 bytes stand where the record holds the data-mining fields, so
        // KyakusituKubun is still read from its own place in the 555-byte record.
        b.unnamed({16}).f("KyakusituKubun", 1); // the data-mining fields are not kept
        return b.done();
    }();
    return l;
}

const Layout& SE_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("SE", 0, 566);
        runnerFields(b);
        b.f("KyakusituKubun", 1);
        // Seven attributes of 2+4+2+3+1+3+12 = 27 bytes, in table order, lie between
        // KyakusituKubun and UserYoso.
        for (const SeRaceAttr& a : kSeRaceAttrs)
            b.f(QLatin1String(a.name), a.width);
        b.f("UserYoso", 2);
        return b.done();
    }();
    return l;
}
