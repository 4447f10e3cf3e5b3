/*
 * Builds the record layouts of the six change-notice types, each built once in a function-local
 * static. Each layout starts with the shared head from noticeHead, followed by the fields of its
 * own kind. This file only defines the layouts; nothing here stores or reads a line.
 */
#include "store/notices.h"

#include "store/records.h"

namespace {

// Data kind, make date, race key and the announcement time (month, day, hour, minute) that every
// notice begins with. WE names a race day, not a race, so it has no race number.
LayoutBuilder& noticeHead(LayoutBuilder& b, bool withRace)
{
    b.f("DataKubun", 1).date("MakeDate").f("Year", 4).f("MonthDay", 4).f("JyoCD", 2).f("Kaiji", 2)
        .f("Nichiji", 2);
    // Without the race number, as for WE, every later field sits 2 bytes earlier.
    if (withRace)
        b.f("RaceNum", 2);
    return b.split("HappyoTime", {2, 2, 2, 2});
}

} // namespace

const Layout& WH_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("WH", WH_REC::Size, WH_REC::Size - 2);
        noticeHead(b, true);
        // 18 horses: number, name, body weight, sign and size of the change.
        const int entries = b.next();
        // The stride must equal the width of one unnamed group, 2+36+3+1+3 = 45 bytes; otherwise
        // the indexed fields would drift off their horses.
        constexpr int stride = 45;
        for (int i = 0; i < 18; ++i)
            b.unnamed({2, 36, 3, 1, 3});
        // Each indexed field names one part of every group. Horse i's BaTaijyu sits at entries +
        // 38 + 45 × i, so the third horse's weight begins at entries + 128.
        b.indexed("Umaban", entries, 2, stride, 18).indexed("Bamei", entries + 2, 36, stride, 18)
            .indexed("BaTaijyu", entries + 38, 3, stride, 18).indexed("ZogenFugo", entries + 41, 1, stride, 18)
            .indexed("ZogenSa", entries + 42, 3, stride, 18);
        return b.done();
    }();
    return l;
}

const Layout& WE_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("WE", WE_REC::Size, WE_REC::Size - 2);
        // The three current codes come first, then their Before counterparts in the same order.
        noticeHead(b, false).f("HenkoID", 1).f("TenkoCD", 1).f("SibaBabaCD", 1).f("DirtBabaCD", 1)
            .f("TenkoCDBefore", 1).f("SibaBabaCDBefore", 1).f("DirtBabaCDBefore", 1);
        return b.done();
    }();
    return l;
}

const Layout& AV_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("AV", AV_REC::Size, AV_REC::Size - 2);
        noticeHead(b, true).f("Umaban", 2).f("Bamei", 36).f("JiyuKubun", 3);
        return b.done();
    }();
    return l;
}

const Layout& JC_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("JC", JC_REC::Size, JC_REC::Size - 2);
        noticeHead(b, true).f("Umaban", 2).f("Bamei", 36)
            .f("Futan", 3).f("KisyuCode", 5).f("KisyuName", 34).f("MinaraiCD", 1)
            .f("FutanBefore", 3).f("KisyuCodeBefore", 5).f("KisyuNameBefore", 34).f("MinaraiCDBefore", 1);
        return b.done();
    }();
    return l;
}

const Layout& TC_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("TC", TC_REC::Size, TC_REC::Size - 2);
        noticeHead(b, true).split("HassoTime", {2, 2}).split("HassoTimeBefore", {2, 2});
        return b.done();
    }();
    return l;
}

const Layout& CC_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("CC", CC_REC::Size, CC_REC::Size - 2);
        noticeHead(b, true).f("Kyori", 4).f("TrackCD", 2).f("KyoriBefore", 4).f("TrackCDBefore", 2)
            .f("JiyuCD", 1);
        return b.done();
    }();
    return l;
}
