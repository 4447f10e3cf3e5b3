// What the registration window shows at its creation, worked out from the settings, and the
// check of a period add's range.
#include "app/regist_form.h"

#include <gtest/gtest.h>

namespace {

// A fixed today, so every derived date can be written out: a year back from 2024/06/10 is
// 2023/06/11 (the span holds 2024/02/29), and a week back is 2024/06/03.
const QDate kToday(2024, 6, 10);

TEST(RegistForm, BeforeAnyRegistration)
{
    // With no keys at all the form is in setup mode: the start date is open to change and every
    // add control is off.
    const DataGetForm f = Mk_DataGet_Form({}, kToday);
    EXPECT_TRUE(f.setupMode);
    EXPECT_EQ(f.caption, QStringLiteral("JRA-VANデータ登録<セットアップ>"));
    EXPECT_EQ(f.startDate, QDate(2023, 6, 11)); // 365 days back
    EXPECT_TRUE(f.startDateEnabled);
    EXPECT_FALSE(f.addStartEnabled);
    EXPECT_FALSE(f.addStart5Enabled);
    EXPECT_FALSE(f.breedingStartEnabled);
    EXPECT_TRUE(f.noAddNotes);
    EXPECT_EQ(f.bld.look, SkipLook::Editable);
    // No add range has a start or an end yet, so each picker rests on today.
    for (const AddRange& r : {f.race, f.slope, f.wood}) {
        EXPECT_EQ(r.picker, kToday);
        EXPECT_EQ(r.end, QString());
        EXPECT_EQ(r.start, QString());
    }
}

// A written demo's first day, given while the store is empty, is proposed in place of a year back;
// an interrupted setup's own start still goes first.
TEST(RegistForm, AWrittenDemosDayIsProposedForTheFirstSetup)
{
    // A set start without a lasttime marks a setup that did not finish; its race start of
    // 2023/12/01 is the one proposed, not the set start of 2024/01/01.
    DataGetKeys interrupted;
    interrupted.setStart = QStringLiteral("20240101000000");
    interrupted.raceStart = QStringLiteral("20231201000000");
    const struct {
        const char* what;
        DataGetKeys keys;
        QDate demoDay;
        QDate proposed;
    } cases[] = {
        {"no demo", {}, QDate(), QDate(2023, 6, 11)},
        {"a demo", {}, QDate(2019, 5, 1), QDate(2019, 5, 1)},
        {"an interrupted setup beside a demo", interrupted, QDate(2019, 5, 1), QDate(2023, 12, 1)},
    };
    // SCOPED_TRACE names the case in any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Mk_DataGet_Form(c.keys, kToday, c.demoDay).startDate, c.proposed);
    }
}

TEST(RegistForm, SkipOptionsByModeAndResumePoint)
{
    struct Case {
        const char* what;
        DataGetKeys keys;
        SkipOption bld, slp, wd;
    };
    // Each case builds on the one before it: a set start alone makes the setup an interrupted one,
    // and adding a lasttime makes it normal mode.
    DataGetKeys setup;
    setup.blodSkip = true;
    DataGetKeys interrupted = setup;
    interrupted.setStart = QStringLiteral("20240101000000");
    DataGetKeys normal = interrupted;
    normal.lasttime = QStringLiteral("20240105120000");
    normal.woodSkip = true;
    // Once a setup has begun the options freeze. In normal mode the slope option, which was not
    // skipped, is hidden, while the skipped woodchip option stays shown and checked.
    const Case cases[] = {
        {"setup", setup, {SkipLook::Editable, true}, {SkipLook::Editable, false}, {SkipLook::Editable, false}},
        {"interrupted setup", interrupted, {SkipLook::Frozen, true}, {SkipLook::Frozen, false}, {SkipLook::Frozen, false}},
        {"normal", normal, {SkipLook::Frozen, true}, {SkipLook::Hidden, false}, {SkipLook::Frozen, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataGetForm f = Mk_DataGet_Form(c.keys, kToday);
        // Both the look and the checked flag are compared, so a hidden option that is still
        // checked would fail.
        for (auto [got, want] : {std::pair{f.bld, c.bld}, {f.slp, c.slp}, {f.wd, c.wd}}) {
            EXPECT_EQ(got.look, want.look);
            EXPECT_EQ(got.checked, want.checked);
        }
    }
}

TEST(RegistForm, NormalModeRangesEndTheDayBeforeTheRegisteredStart)
{
    DataGetKeys k;
    k.lasttime = QStringLiteral("20240609120000");
    k.setStart = QStringLiteral("20240101000000");
    k.tokuStart = QStringLiteral("20240101000000");
    k.raceStart = QStringLiteral("20231201000000");
    k.slopSkip = true;
    k.woodSkip = true;
    // A race start of 2023/12/01 gives a race range that ends, and a picker that rests, on
    // 2023/11/30.
    DataGetForm f = Mk_DataGet_Form(k, kToday);
    EXPECT_FALSE(f.setupMode);
    EXPECT_EQ(f.caption, QStringLiteral("JRA-VANデータ登録"));
    EXPECT_FALSE(f.startDateEnabled);
    EXPECT_TRUE(f.addStartEnabled);
    EXPECT_EQ(f.startDate, QDate(2023, 12, 1));
    EXPECT_EQ(f.race.start, QStringLiteral("2023/12/01"));
    EXPECT_EQ(f.race.end, QStringLiteral("2023/11/30"));
    EXPECT_EQ(f.race.picker, QDate(2023, 11, 30));
    // Skipped training kinds may be added up to today; the woodchip picker starts a week back.
    EXPECT_EQ(f.slope.start, QStringLiteral("登録スキップ"));
    EXPECT_EQ(f.slope.end, QStringLiteral("2024/06/10"));
    EXPECT_EQ(f.slope.picker, kToday);
    EXPECT_EQ(f.wood.picker, QDate(2024, 6, 3));
    // Breeding registered: its notes say so and its add is off.
    EXPECT_FALSE(f.noAddNotes);
    EXPECT_FALSE(f.breedingStartEnabled);
    EXPECT_FALSE(f.breedingMemoEnabled);

    // Without RACE_start the base is TOKU_start; a start that is no date gives no base.
    k.raceStart = QStringLiteral("abc");
    // A slope start of 2024/03/01 ends its range the day before, which is 2024/02/29 in this leap
    // year.
    k.slopStart = QStringLiteral("20240301000000");
    f = Mk_DataGet_Form(k, kToday);
    EXPECT_EQ(f.race.start, QStringLiteral("2024/01/01"));
    EXPECT_EQ(f.slope.end, QStringLiteral("2024/02/29"));
    // With both the race and the TOKU start unreadable, the start date falls back to a year back,
    // and the race range has no end.
    k.tokuStart = QStringLiteral("00000000");
    f = Mk_DataGet_Form(k, kToday);
    EXPECT_EQ(f.startDate, QDate(2023, 6, 11));
    EXPECT_EQ(f.race.end, QString());
    EXPECT_EQ(f.race.picker, kToday);
}

TEST(RegistForm, AddRangeChecks)
{
    struct Case {
        RegTab tab;
        QDate from;
        const char* end;
        const char* version;
        QString error;
    };
    // The race tab needs a start strictly before its end, while the training tabs allow the end
    // day itself. An empty end gives that kind's not-yet message. A woodchip add passes with
    // version 0470 but fails with 0460. A null start date fails before anything else.
    const Case cases[] = {
        {RegTab::Race, QDate(2023, 11, 30), "2023/11/30", "0490", QStringLiteral("開始日は終了日より前の日付にしてください")},
        {RegTab::Race, QDate(2023, 11, 29), "2023/11/30", "0490", QString()},
        {RegTab::Race, QDate(2023, 11, 29), "", "0490", QStringLiteral("レースデータの追加はセットアップ完了後に実行できます")},
        {RegTab::Slope, QDate(2024, 6, 10), "2024/06/10", "0490", QString()},
        {RegTab::Slope, QDate(2024, 6, 11), "2024/06/10", "0490", QStringLiteral("開始日は終了日以前の日付にしてください")},
        {RegTab::Slope, QDate(2024, 6, 1), "", "0490", QStringLiteral("坂路調教情報の追加は通常処理でデータ追加後に実行できます")},
        {RegTab::Wood, QDate(2024, 6, 1), "", "0490", QStringLiteral("ウッドチップ調教の追加は通常処理でデータ追加後に実行できます")},
        {RegTab::Wood, QDate(2024, 6, 1), "2024/06/10", "0470", QString()},
        {RegTab::Wood, QDate(2024, 6, 1), "2024/06/10", "0460",
         QStringLiteral("JV-Linkが古いため、ウッドチップ調教に対応していません。\r\nQuorvelを終了後、JV-LinkをVer4.7.0以降に更新してください。")},
        {RegTab::Race, QDate(), "2023/11/30", "0490", QStringLiteral("開始日を設定してください")},
    };
    // The message after the check prints the tab, the end and the version, so a failing case can
    // be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(Chk_Add_Range(c.tab, c.from, QString::fromLatin1(c.end), QString::fromLatin1(c.version)), c.error)
            << int(c.tab) << " " << c.end << " " << c.version;
}

} // namespace
