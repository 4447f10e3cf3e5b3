// Every list that shows a horse's career prize sorts "賞金" by the prize itself, decimals and all,
// with the horses that have none (not registered, or never raced) before every prize ascending.
#include "breeding_store.h"
#include "details/uma_list.h"
#include "lists/cho_kana.h"
#include "lists/list_helpers.h"
#include "lists/mv_list.h"
#include "lists/sales_list.h"
#include "lists/training_day.h"
#include "lists/uma_search.h"

#include <functional>

namespace {

// Horses whose stored prizes (units of 100 yen) are out of order; the last two have a prize that a
// list cannot show: an offspring line only, and a horse line without a run.
const char* const kPrized[][2] = {
    {"2021100001", "15050"}, {"2021100002", "0"}, {"2021100003", "21987650"}, {"2021100004", "15000"}};
// Has only an offspring line and a sale. Lists built from horse lines show 未登録 for it, and the
// market row shows an empty prize cell.
const char* const kUnregistered = "2021100005";
// A horse line with all-zero finishing counts and prize 0, which the horse lists show as 未出走.
const char* const kUnraced = "2021100006";

class PrizeSort : public StoreTest {
protected:
    // Each prized horse gets a horse line with nonzero finishing counts and a 2023 sale. The sales
    // are also where the market list gets its rows.
    void SetUp() override
    {
        StoreTest::SetUp();
        // Prizes in units of 100 yen show in units of 10,000 yen: 15050 → 150.5, 21987650 →
        // 219876.5, 15000 → 150, 0 → 0.
        for (const auto& [ketto, prize] : kPrized) {
            storeHorse(ketto, {{"Bamei", "ウマ"}, {"BirthDate", "20210401"}, {"ChakuChuo", "001000000000000000"},
                               {"RuikeiSyutokuHeichi", prize}});
            storeSale(ketto, "0001", "セレクトセール", "20230710", "0000100000");
        }
        storeOffspring(kUnregistered, {{"SexCD", "1"}, {"BirthDate", "20210401"}});
        storeSale(kUnregistered, "0001", "セレクトセール", "20230710", "0000100000");
        storeHorse(kUnraced, {{"Bamei", "ウマ"}, {"BirthDate", "20210401"}, {"ChakuChuo", "000000000000000000"},
                              {"RuikeiSyutokuHeichi", "0"}});
    }

    // The rows of the prized horses and of the one given, one row per horse.
    static std::vector<QStringList> rowsOf(const std::function<QStringList(const QString&)>& row, const char* other)
    {
        // Prized horses come first in kPrized order, so the rows start out of prize order. A null
        // other adds no row.
        std::vector<QStringList> rows;
        for (const auto& prized : kPrized)
            rows.push_back(row(QString::fromLatin1(prized[0])));
        if (other)
            rows.push_back(row(QString::fromLatin1(other)));
        return rows;
    }

    ChoKanaTable kana;
};

TEST_F(PrizeSort, EveryListOrdersItsRowsByTheRealPrize)
{
    const auto training = [&](TrainingKind kind) {
        return [this, kind](const QString& ketto) {
            TrainingLine t;
            t.KettoNum = ketto;
            return Mk_Day_Training_Row(kind, t, QStringLiteral("2024"), kana);
        };
    };
    const auto trainingSort = [](TrainingKind kind) {
        return [kind](StringGridModel& g, bool asc) { Srt_Day_Training(g, kind, 17, asc); };
    };
    const auto umaSort = [](StringGridModel& g, bool asc) {
        Srt_UmaList_Header(g, GridSort{kUlPrize, !asc}, kUlPrize); // the same column again flips
    };
    const UmaSchScan search(UmaSchConds{}, 2024, kana);
    const QStringList shown = {"0", "150", "150.5", "219876.5"};
    // Wraps each shown prize the way a list writes it: the video list puts a * in front, and the
    // market list adds a trailing space.
    const auto withEach = [&](const QString& before, const QString& after) {
        QStringList out;
        for (const QString& s : shown)
            out << before + s + after;
        return out;
    };
    SalesTables tables;
    // Each list is filled by its own row builder or loader, then sorted by its own sort function
    // on its prize column.
    const struct Case {
        const char* list;
        int cols, col;
        std::function<void(StringGridModel&)> fill;
        std::function<void(StringGridModel&, bool)> sort;
        QStringList ascending; // the prize cells in ascending order
    } cases[] = {
        {"slope training", kDayTrainingCols, 17,
         [&](StringGridModel& g) { Put_Grid_Rows(g, rowsOf(training(TrainingKind::Slope), kUnregistered)); },
         trainingSort(TrainingKind::Slope), QStringList{u8("未登録")} + shown},
        {"woodchip training", kDayTrainingCols, 17,
         [&](StringGridModel& g) { Put_Grid_Rows(g, rowsOf(training(TrainingKind::Wood), kUnregistered)); },
         trainingSort(TrainingKind::Wood), QStringList{u8("未登録")} + shown},
        {"training video", kMvListCols, 17,
         [&](StringGridModel& g) {
             // The video list gets no no-prize row, so its expected order is only the four prizes.
             Put_Grid_Rows(g, rowsOf([&](const QString& k) { return Mk_MvList_Row("20240522", k, "20240528", 2024, kana); },
                                     nullptr));
         },
         [](StringGridModel& g, bool asc) { Srt_MvList(g, 17, asc); }, withEach("*", "")},
        {"horse list", kUmaListCols, kUlPrize,
         [&](StringGridModel& g) {
             Put_Grid_Rows(g, rowsOf([](const QString& k) { return Mk_UmaList_Row({}, Fnd_UM_Rec(k), std::nullopt, 2024); },
                                     kUnraced));
         },
         umaSort, QStringList{u8("未出走")} + shown},
        {"horse search", kUmaListCols, kUlPrize,
         [&](StringGridModel& g) {
             Put_Grid_Rows(g, rowsOf([&](const QString& k) { return search.Mk_UmaSch_Row(Fnd_UM_Rec(k)); }, kUnraced));
         },
         umaSort, QStringList{u8("未出走")} + shown},
        {"market", kSalesCols, 15,
         [&](StringGridModel& g) { Ld_SalesList(g, "2023", kAllSales, tables, 2024, [] {}); },
         [](StringGridModel& g, bool asc) { Srt_Sales(g, GridSort{15, asc}); }, QStringList{""} + withEach("", " ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        StringGridModel g;
        g.setColCount(c.cols);
        g.setFixedRows(1);
        c.fill(g);
        for (const bool asc : {true, false}) {
            c.sort(g, asc);
            QStringList order;
            // Row 0 is the fixed header.
            for (int r = 1; r < g.RowCount(); ++r)
                order << g.Cells(c.col, r);
            QStringList want = c.ascending;
            // Descending must be the exact reverse, so the no-prize row moves to the end.
            if (!asc)
                std::reverse(want.begin(), want.end());
            EXPECT_EQ(order, want) << (asc ? "ascending" : "descending");
        }
    }
}

} // namespace
