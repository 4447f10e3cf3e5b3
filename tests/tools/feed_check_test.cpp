// The generator's own check over a generated feed: every invariant holds over five weeks across
// a year's end with the next weekend's cards, and the same feed tampered with in one place is
// caught by the invariant that place breaks. A whole year is checked by hand (jvgen --check).
#include "check.h"
#include "generator.h"
#include "platform/cp932.h"
#include "store/glb_dclr.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

class FeedCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tmp = new TempDir;
        jvgen::Options o;
        o.out = s_tmp->file(QStringLiteral("jvfeed/"));
        o.from = QDate(2023, 12, 9);
        o.to = QDate(2024, 1, 14);
        o.seed = 3;
        o.nextWeekend = true;
        jvgen::generateFeed(o);
    }
    static void TearDownTestSuite() { delete s_tmp; }
    static QString feed() { return s_tmp->file(QStringLiteral("jvfeed/")); }
    // The first (or the last) file of a spec folder whose name starts so.
    static QString fileOf(const char* spec, const char* prefix, bool last)
    {
        const QDir dir(feed() + QLatin1String(spec));
        const QStringList names = dir.entryList({QLatin1String(prefix) + u'*'}, QDir::Files, QDir::Name);
        return names.isEmpty() ? QString() : dir.filePath(last ? names.back() : names.front());
    }
    static TempDir* s_tmp;
};
TempDir* FeedCheck::s_tmp = nullptr;

TEST_F(FeedCheck, GeneratedFeedHoldsEveryInvariant)
{
    const jvgen::CheckReport report = jvgen::checkFeed(feed());
    EXPECT_TRUE(report.ok()) << report.text().toStdString();
    EXPECT_GT(report.records, 50000);
    // Nothing of the data specs is delivered after the feed's end; the coming race days' real-time
    // files come later.
    int realTime = 0;
    for (const QString& spec : QDir(feed()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name : QDir(feed() + spec).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            const QString stamp = name.section(u'_', 2).left(14);
            if (spec.startsWith(u"0B"))
                realTime += stamp > u"20240114235959";
            else
                EXPECT_LE(stamp, QStringLiteral("20240114235959")) << (spec + u'/' + name).toStdString();
        }
    }
    EXPECT_GT(realTime, 0);
}

TEST_F(FeedCheck, TamperedFeedsAreCaught)
{
    QByteArray saleName = cp932::encode(QStringLiteral("2019年 サマーセール"));
    saleName += QByteArray(80 - saleName.size(), ' ');
    // One field (entry `index` of an indexed field) of the first record of a file, or of every
    // record, set to another value, and what that breaks.
    const struct {
        const char* spec;
        const char* file; // the first file of the folder whose name starts so, or the last
        bool last;
        const Layout& (*layout)();
        const char* field;
        QByteArray value;
        const char* broken;
        int index = 0;
        bool every = false;
    } cases[] = {
        {"RACE", "HR_20231209", false, HR_Layout, "PayTansyoPay1", "000000990", "payouts.final-odds"},
        {"RACE", "RA_20231209_20231211", false, RA_Layout, "Kyori", "1234", "calendar.course-exists"},
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "Futan", "700", "career.weight"},
        {"RACE", "WF_20231210_20231211", false, WF_Layout, "COShoki", "000001234500000", "win5.payout"},
        {"DIFN", "UM_", true, UM_Layout, "RuikeiSyutokuHeichi", "000000001", "career.earnings"},
        {"SLOP", "HC_", false, HC_Layout, "ChokyoDate", "20991231", "time.dated-after-made"},
        // The day's WIN5 moved to a Tuesday; the combination of other winners; no ticket alive
        // after the fifth leg on a day that paid.
        {"RACE", "WF_20231210_20231211", false, WF_Layout, "MonthDay", "1212", "win5.every-sunday"},
        {"RACE", "WF_20231210_20231211", false, WF_Layout, "PayInfo", "18171615140001234000000000010", "win5.combination"},
        {"RACE", "WF_20231210_20231211", false, WF_Layout, "YukoHyoInfo", "00000000000", "win5.no-winner", 4},
        // The horses of the last masters without their starts here; all of them fillies.
        {"DIFN", "UM_", true, UM_Layout, "ChakuChuo", "000000000000000000", "career.whole", 0, true},
        {"DIFN", "UM_", true, UM_Layout, "SexCD", "2", "names.horse-sex", 0, true},
        {"HOSN", "HS_", false, HS_Layout, "SaleName", saleName, "names.sale-year"},
        // Every winner of a day's races trained by one trainer.
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "ChokyosiCode", "01001", "people.trainer-wins", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = fileOf(c.spec, c.file, c.last);
        ASSERT_FALSE(path.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray before = f.readAll();
        const Field field = c.layout().field(QString::fromLatin1(c.field));
        ASSERT_EQ(field.width, c.value.size());
        QByteArray after = before;
        for (qsizetype at = 0; at < after.size();) {
            after.replace(at + field.posAt(c.index) + 1, field.width, c.value); // the record's type comes before the line
            const qsizetype end = after.indexOf('\n', at);
            at = c.every && end >= 0 ? end + 1 : after.size();
        }
        ASSERT_NE(after, before);
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(after), after.size());
        f.flush();
        const jvgen::CheckReport report = jvgen::checkFeed(feed());
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(before), before.size());
        f.close();
        EXPECT_EQ(report.broken.count(QString::fromLatin1(c.broken)), 1u) << report.text().toStdString();
    }
}

} // namespace
