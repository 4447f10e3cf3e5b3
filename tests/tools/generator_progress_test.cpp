// The generator tells how far it is: each day of the history and the period once, in order, of
// the whole it writes.
#include "generator.h"
#include "support/temp_store.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(JvgenProgress, EachDayOfTheWholeOnce)
{
    const struct {
        const char* name;
        bool history;
        QDate historyFrom;
        int days;
    } cases[] = {
        {"the period alone", false, QDate(), 3},
        {"a history before it", true, QDate(2024, 3, 1), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        jvgen::Options o;
        o.out = tmp.file(QStringLiteral("feed/"));
        o.from = QDate(2024, 3, 7);
        o.to = QDate(2024, 3, 9);
        o.history = c.history;
        o.historyFrom = c.historyFrom;
        o.scale = 0.2;
        std::vector<std::pair<int, int>> told;
        o.progress = [&](int done, int total) { told.emplace_back(done, total); };
        jvgen::generateFeed(o);
        std::vector<std::pair<int, int>> expected;
        for (int d = 1; d <= c.days; ++d)
            expected.emplace_back(d, c.days);
        EXPECT_EQ(told, expected);
    }
}

} // namespace
