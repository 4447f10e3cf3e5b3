#include "rating/stdtime.h"

#include "platform/numfmt.h"
#include "rating/figure_inputs.h"
#include "rating/globals.h"
#include "rating/stdtime_rows.h"
#include "store/text_helpers.h"

#include <QHash>

namespace {

struct StdCell {
    QString text;            // the field, trimmed
    bool positive = false;   // a whole number above 0 (tables 1, 2, 4, 5)
    bool correction = false; // a whole number of -99 or more (tables 7, 8)
};

// A table resolved once from its rows, so that a lookup neither converts nor splits a row.
struct StdTable {
    QHash<QString, int> rowOfKey; // a row's first 6 bytes as text -> the first such row
    QList<QByteArray> keys;       // the first 6 Shift-JIS bytes of each trimmed row
    QList<QList<StdCell>> cells;  // the fields of each row; field 0 is the key
};

// By table number; tables 3 and 6 are read by nothing.
StdTable gResolved[9];

const QString kNoTime = QStringLiteral("**");
const QString kNone = QStringLiteral("-150");

StdTable resolve(const QStringList& rows)
{
    StdTable t;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QByteArray row = Trm_Ansi_Both(Cnv_Uni_SJIS(rows[r]));
        t.keys << row.left(6);
        const QString keyText = Cnv_SJIS_Uni(t.keys.last());
        if (!t.rowOfKey.contains(keyText))
            t.rowOfKey.insert(keyText, int(r));
        QList<StdCell>& cells = t.cells.emplace_back();
        for (const QByteArray& field : row.split(',')) {
            StdCell c{Cnv_SJIS_Uni(Trm_Ansi_Both(field))};
            int v = 0;
            const bool whole = numfmt::tryParseInt(c.text, v);
            c.positive = whole && v > 0;
            c.correction = whole && v >= -99;
            cells << c;
        }
    }
    return t;
}

int rowOf(const StdTable& t, const QString& key)
{
    if (const auto it = t.rowOfKey.constFind(key); it != t.rowOfKey.cend())
        return *it;
    // Another text with the same Shift-JIS form (a folded character) still finds its row.
    const QByteArray bytes = Cnv_Uni_SJIS(key);
    return int(t.keys.indexOf(bytes));
}

const StdCell* cellOf(int table, const QString& key, int col)
{
    const StdTable& t = gResolved[table];
    const int r = col > 0 ? rowOf(t, key) : -1;
    return r >= 0 && col < t.cells[r].size() ? &t.cells[r][col] : nullptr;
}

QString positiveOr(int table, const QString& key, int col, const QString& missing)
{
    const StdCell* c = cellOf(table, key, col);
    return c && c->positive ? c->text : missing;
}

QString correctionOr(int table, const QString& key, int col)
{
    const StdCell* c = cellOf(table, key, col);
    return c && c->correction ? c->text : kNone;
}

// The racecourse's column: 1-10 its own, above 10 the local column 11, else none (0).
int courseColumn(int j)
{
    return j >= 1 && j <= 10 ? j : j > 10 ? 11 : 0;
}

// As courseColumn, with every other value in the local column.
int courseColumnN(int j)
{
    return j >= 1 && j <= 10 ? j : 11;
}

int goingColumn(const QString& Going)
{
    if (Going == u"稍")
        return 2;
    if (Going == u"重")
        return 3;
    if (Going == u"不")
        return 4;
    return 1;
}

} // namespace

void Set_StdTime_Tbls()
{
    const struct {
        QStringList& rows;
        const std::array<const char16_t*, kStdRowCount>& builtIn;
    } tables[] = {{gStdTbl1, kStdRows1}, {gStdTbl2, kStdRows2}, {gStdTbl4, kStdRows4},
                  {gStdTbl5, kStdRows5}, {gStdTbl7, kStdRows7}, {gStdTbl8, kStdRows8}};
    for (const auto& t : tables) {
        t.rows.clear();
        for (const char16_t* row : t.builtIn)
            t.rows << QString::fromUtf16(row);
    }
    resolveStdTimeTables();
}

void resolveStdTimeTables()
{
    gResolved[1] = resolve(gStdTbl1);
    gResolved[2] = resolve(gStdTbl2);
    gResolved[4] = resolve(gStdTbl4);
    gResolved[5] = resolve(gStdTbl5);
    gResolved[7] = resolve(gStdTbl7);
    gResolved[8] = resolve(gStdTbl8);
}

QString Get_StdTbl1_Val(const QString& JyoCD, const QString& CourseKey)
{
    return stdTbl1Val(jyoNumber(JyoCD), CourseKey);
}

QString stdTbl1Val(int jyo, const QString& CourseKey)
{
    const QString key = CourseKey == u"ダ1860" ? QStringLiteral("ダ1870") : CourseKey;
    return positiveOr(1, key, courseColumn(jyo), kNoTime);
}

QString Get_StdTbl1_ValN(const QString& CourseKey, const QString& JyoCD)
{
    return positiveOr(1, CourseKey, courseColumnN(jyoNumber(JyoCD)), kNone);
}

QString Get_StdTbl2_Val(const QString& JyoCD, const QString& CourseKey)
{
    return stdTbl2Val(jyoNumber(JyoCD), CourseKey);
}

QString stdTbl2Val(int jyo, const QString& CourseKey)
{
    return positiveOr(2, CourseKey, courseColumnN(jyo), kNone);
}

QString Get_StdTbl2_ValN(const QString& CourseKey, const QString& JyoCD)
{
    return positiveOr(2, CourseKey, courseColumnN(jyoNumber(JyoCD)), kNone);
}

QString Get_StdTbl4_Val(const QString& JyoCD, const QString& CourseKey)
{
    return stdTbl4Val(jyoNumber(JyoCD), CourseKey);
}

QString stdTbl4Val(int jyo, const QString& CourseKey)
{
    return positiveOr(4, CourseKey, courseColumn(jyo), kNoTime);
}

QString Get_StdTbl5_Val(const QString& JyoCD, const QString& CourseKey)
{
    return positiveOr(5, CourseKey, isCentral(JyoCD) ? 1 : 0, kNoTime);
}

QString Get_StdTbl7_Adj(const QString& CourseKey, const QString& Going)
{
    return correctionOr(7, CourseKey, goingColumn(Going));
}

QString Get_StdTbl8_Adj(const QString& CourseKey, const QString& Going)
{
    return correctionOr(8, CourseKey, goingColumn(Going));
}
