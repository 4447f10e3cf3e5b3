#include "store/notices.h"
#include "store/records.h"
#include "support/field_positions.h"

#include <gtest/gtest.h>

// The notices are read at the record positions the real-time patches use; the layouts hold them
// at the store's convention of record position minus 2.
TEST(NoticeLayouts, FieldsLieAtTheRecordPositionsThePatchesRead)
{
    auto at = [](const Layout& l, const char* name, int recordPos, int width) {
        return FieldAt{l, name, recordPos - 2, width};
    };
    const Layout& wh = WH_Layout();
    const Layout& we = WE_Layout();
    const Layout& av = AV_Layout();
    const Layout& jc = JC_Layout();
    const Layout& tc = TC_Layout();
    const Layout& cc = CC_Layout();
    expectFieldsAt({
        at(wh, "JyoCD", 20, 2), at(wh, "RaceNum", 26, 2), at(wh, "Umaban", 36, 2), at(wh, "Bamei", 38, 36),
        at(wh, "BaTaijyu", 74, 3), at(wh, "ZogenFugo", 77, 1), at(wh, "ZogenSa", 78, 3),
        at(we, "Year", 12, 4), at(we, "MonthDay", 16, 4), at(we, "JyoCD", 20, 2), at(we, "HappyoTime", 26, 8),
        at(we, "TenkoCD", 35, 1), at(we, "SibaBabaCD", 36, 1), at(we, "DirtBabaCD", 37, 1),
        at(av, "DataKubun", 3, 1), at(av, "Year", 12, 4), at(av, "MonthDay", 16, 4), at(av, "JyoCD", 20, 2),
        at(av, "RaceNum", 26, 2), at(av, "Umaban", 36, 2), at(av, "Bamei", 38, 36),
        at(jc, "RaceNum", 26, 2), at(jc, "Umaban", 36, 2), at(jc, "Bamei", 38, 36), at(jc, "Futan", 74, 3),
        at(jc, "KisyuCode", 77, 5), at(jc, "KisyuName", 82, 34), at(jc, "MinaraiCD", 116, 1),
        at(jc, "FutanBefore", 117, 3), at(jc, "KisyuCodeBefore", 120, 5), at(jc, "KisyuNameBefore", 125, 34),
        at(jc, "MinaraiCDBefore", 159, 1),
        at(tc, "RaceNum", 26, 2), at(tc, "HassoTime", 36, 4), at(tc, "HassoTimeBefore", 40, 4),
        at(cc, "RaceNum", 26, 2), at(cc, "Kyori", 36, 4), at(cc, "TrackCD", 40, 2), at(cc, "KyoriBefore", 42, 4),
        at(cc, "TrackCDBefore", 46, 2),
    });
    // The hour and minute of the weather notice's announcement.
    EXPECT_EQ(we.field(QStringLiteral("HappyoTime")).pos + 4, 30 - 2);

    // The 18 horse entries of the weight notice, 45 bytes apart.
    const Field umaban = wh.field(QStringLiteral("Umaban"));
    EXPECT_EQ(umaban.posAt(17), 36 - 2 + 17 * 45);
    EXPECT_EQ(umaban.posAt(18), 0);
}

TEST(NoticeLayouts, RecordsHaveTheBufferSizes)
{
    const std::pair<const Layout&, int> cases[] = {
        {WH_Layout(), WH_REC::Size}, {WE_Layout(), WE_REC::Size}, {AV_Layout(), AV_REC::Size},
        {JC_Layout(), JC_REC::Size}, {TC_Layout(), TC_REC::Size}, {CC_Layout(), CC_REC::Size},
    };
    for (const auto& [l, size] : cases) {
        EXPECT_EQ(l.recLen(), size) << l.type().constData();
        // A built record is as long as the buffer and its copy routine takes it.
        EXPECT_EQ(RecordBuilder(l).bytes().size(), size) << l.type().constData();
    }
    WH_REC wh;
    EXPECT_TRUE(Set_WH_Rec(RecordBuilder(WH_Layout()).set("Umaban", "05", 2).bytes(), WH_REC::Size, wh));
    EXPECT_EQ(QByteArray(wh.Data + 36 - 1 + 2 * 45, 2), "05");
}
