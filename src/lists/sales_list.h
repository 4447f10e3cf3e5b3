#pragma once
// The market price list without its window: the years and markets of the stored sales, the sale
// rows of a year completed by four fill passes, and the orders of the grid.
#include "details/sort_state.h"
#include "lists/lookup_tables.h"

#include <QString>
#include <QStringList>

#include <functional>

class StringGridModel;

constexpr int kSalesCols = 23;
inline const QString kAllSales = QStringLiteral("[全ての市場]");

// Set_YearList: the years of the first days of every stored sale (HS/*.sdtn), ascending.
QStringList Set_YearList();
// Set_SaleNameList: "[全ての市場]", then the markets of the sales of the year in the order of
// their first sale line (the files of the birth years year - 3 .. year).
QStringList Set_SaleNameList(const QString& year);

struct SalesTables {
    LookupTable hn{LookupKind::HN};
    LookupTable um{LookupKind::UM};
    LookupTable sk{LookupKind::SK};
    LookupTable br{LookupKind::BR_Sales};
};

// Ld_SalesList: the sales of the year (of one market, or every market for "[全ての市場]") as the
// grid's data rows, completed with names, sex and present age, status, prize and breeder, sorted
// by first day. step() runs once per row of every pass. The number of rows.
int Ld_SalesList(StringGridModel& grid, const QString& year, const QString& sale, SalesTables& t, int thisYear,
                 const std::function<void()>& step);

// The order of a header sort (a new column starts ascending, the same column flips).
void Srt_Sales(StringGridModel& grid, GridSort s);
