#pragma once
// Tables of one store file each, filled group by group while a pass walks a result grid sorted
// by its key column: a file is read once per pass however many rows point into it. Entries keep
// the trimmed bytes of a few fields of each line, in file order; an entry whose fields are all
// empty (an empty line) ends every search. The tables grow with the file.
#include "store/layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StringGridModel;

enum class LookupKind {
    HN,       // breeding horses: HansyokuNum, Bamei
    UM,       // horses: KettoNum, SexCD, DelKubun, RuikeiSyutokuHeichi, Bamei
    BR_Skd,   // breeders, offspring search: BreederCode, BreederName, BreederNameKana, BreederNameEng
    BR_Sales, // breeders, market prices: BreederCode, BreederName
    SK,       // offspring: KettoNum, SexCD, BreederCode
};

// One found entry: its fields in the table's order.
class LookupEntry {
public:
    LookupEntry(const QByteArray* fields, int n) : m_fields(fields), m_n(n) {}
    const QByteArray& bytes(int i) const { return m_fields[i]; }
    QString text(int i) const;
    int size() const { return m_n; }

private:
    const QByteArray* m_fields;
    int m_n;
};

class LookupTable {
public:
    explicit LookupTable(LookupKind kind);

    // The part of a key that selects the store file.
    QString groupOf(const QString& key) const;
    // Set_HN_Tbl, Set_UM_Tbl, Set_BR_Tbl, Set_SK_Tbl: empties the table, then loads every line
    // of the store file that holds `key`; a missing file leaves it empty.
    void load(const QString& key);
    // The first entry whose key field equals key, searching up to the first empty entry.
    bool find(const QByteArray& key, const std::function<void(const LookupEntry&)>& onHit) const;
    void clear();
    int entries() const { return int(m_cells.size() / m_fields.size()); }
    // The files loaded so far, in order.
    const QStringList& loaded() const { return m_loaded; }

private:
    LookupKind m_kind;
    std::vector<Field> m_fields;
    std::vector<QByteArray> m_cells; // entries one after another
    QStringList m_loaded;
};

// The group key of a horse file: the first 7 characters of KettoNum and the letter of its 8th
// digit ("0" "1" A, "2" "3" B, "4" "5" C, "6" "7" D, else E).
QString UM_Group_Key(const QString& KettoNum);

// One fill pass over the data rows of a grid: the rows sorted by keyCol as numbers, the table
// loaded whenever the key moves to another file, onHit(row, entry) for each row whose key the
// table holds. step() runs before each row (progress, events) and tells whether the pass goes on
// after that row. The table is emptied at the end.
void Fill_Pass(StringGridModel& grid, int keyCol, LookupTable& table,
               const std::function<void(int row, const LookupEntry&)>& onHit, const std::function<bool()>& step);
