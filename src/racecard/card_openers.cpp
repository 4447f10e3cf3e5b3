/*
 * Holds the race card's opener table, built once on first use, and answers which window a
 * double-clicked grid cell opens. Lookups scan the table by grid object name and column.
 * Card_Opener_Class turns a target into the class name of its window, and Is_Open_Number is the
 * key-cell test of the Number guard.
 */
#include "racecard/card_openers.h"

#include "platform/numfmt.h"

namespace {
using O = CardOpens;
using G = CardGuard;

// The runner-like grids share their first columns: 3 user mark, 4 name, 5 KettoNum, 9 and 10
// jockey name and code.
QList<CardOpener> buildOpeners()
{
    // Openers that belong to one grid; the columns shared by the runner-like grids are appended in
    // the loop below.
    QList<CardOpener> t = {
        {"stgUmaList", 13, O::Trainer, G::Named, 13, 14},
        {"stgSubList1", 4, O::Horse, G::Filled, 4, 5, 22},
        {"stgSubList1", 14, O::Sire, G::Number, 14, 15},
        {"stgSubList1", 18, O::Sire, G::Number, 18, 19},
        {"stgSubList1", 16, O::Broodmare, G::Number, 16, 17},
        {"stgSubList1", 21, O::Owner, G::Number, 21, 22},
        {"stgSubList1", 24, O::Breeder, G::Number, 24, 25},
        {"stgSubList3", 12, O::Trainer, G::Named, 12, 13},
        {"stgSubList3", 19, O::TrainingVideo, G::VideoKey, -1, 21},
        {"stgSubList3", 20, O::TrainingVideo, G::VideoKey, -1, 21},
        {"stgSubList4", 12, O::Trainer, G::Named, 12, 13},
        {"stgSubList4", 18, O::Owner, G::Number, 18, 19},
        {"stgTanfuku", 3, O::UserMark, G::None, -1, -1},
        {"stgTanfuku", 4, O::Horse, G::Filled, 4, 5},
        {"stgTanfuku", 8, O::Jockey, G::Named, 8, 9},
        {"stgRList", 6, O::HorseResult, G::Filled, 6, 20},
        {"stgRList", 9, O::Jockey, G::Filled, 9, 21},
        {"stgRList", 10, O::Trainer, G::Filled, 10, 22},
        {"dgrFuku", 2, O::HorseSilks, G::RunnerHorse, 4, 5},
        {"dgrFuku", 3, O::HorseSilks, G::RunnerHorse, 4, 5},
        {"stgCancel", 2, O::Horse, G::ListRow, 2, 3},
        {"stgChange", 1, O::JockeyChange, G::ListRow, 1, 2},
        {"stgChange", 4, O::JockeyChange, G::ListRow, 4, 5},
        {"stgIdxList", 3, O::UserMark, G::None, -1, -1},
        {"stgIdxList", 4, O::Horse, G::Filled, 4, 5, 39, 6, 40},
        {"stgIdxList", 9, O::Jockey, G::Named, 9, 10},
    };
    // Each of the six runner-like grids gets the user-mark opener on column 3 and the jockey
    // opener on column 9, with the code in column 10.
    for (const char* g : {"stgUmaList", "stgSubList1", "stgSubList2", "stgSubList3", "stgSubList4", "stgSubList5"}) {
        t << CardOpener{g, 3, O::UserMark, G::None, -1, -1} << CardOpener{g, 9, O::Jockey, G::Named, 9, 10};
        // stgSubList1 already has its own column 4 horse opener above, which also takes the owner
        // from column 22, so a second row here would never be found.
        if (qstrcmp(g, "stgSubList1") != 0)
            t << CardOpener{g, 4, O::Horse, G::Filled, 4, 5};
    }
    return t;
}
} // namespace

const QList<CardOpener>& Card_Openers()
{
    // A function-local static: the table is built on the first call and the same list is returned
    // afterwards, so pointers from Find_Card_Opener stay valid.
    static const QList<CardOpener> table = buildOpeners();
    return table;
}

const CardOpener* Find_Card_Opener(const QString& Grid, int Col)
{
    // Linear scan in table order; the first row with the column and the grid name wins.
    for (const CardOpener& o : Card_Openers())
        if (o.col == Col && Grid == QLatin1String(o.grid))
            return &o;
    return nullptr;
}

QString Card_Opener_Class(CardOpens Opens)
{
    switch (Opens) {
    case O::Horse:
    case O::HorseResult:
    case O::HorseSilks: return QStringLiteral("TfrUmaRes");
    case O::Jockey:
    case O::JockeyChange: return QStringLiteral("TfrKishu");
    case O::Trainer: return QStringLiteral("TfrChokyo");
    case O::Sire:
    case O::Broodmare: return QStringLiteral("TfrSbData");
    case O::Owner: return QStringLiteral("TfrBnData");
    case O::Breeder: return QStringLiteral("TfrBrData");
    case O::UserMark: return QStringLiteral("TfrUserYoso");
    case O::TrainingVideo: break;
    }
    return QString();
}

bool Is_Open_Number(const QString& Text)
{
    // Surrounding spaces are ignored; text that is not a number falls back to 0 and so fails, as 0
    // itself does.
    return numfmt::strToInt64Def(Text.trimmed(), 0) != 0;
}
