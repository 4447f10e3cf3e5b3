/*
 * Maps each lookup kind to its layout and kept fields, loads a store file's lines into one flat
 * cell vector, and searches that vector linearly on the first field. Fill_Pass drives a table over
 * a sorted grid: it reloads only when the key's group changes between rows and passes each hit
 * back with its row.
 */
#include "lists/lookup_tables.h"

#include "platform/cp932.h"
#include "platform/stringgrid_model.h"
#include "store/breeder.h"
#include "store/breeding.h"
#include "store/grid_sort.h"
#include "store/horsemaster.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

namespace {

const Layout& layoutOf(LookupKind k)
{
    switch (k) {
    case LookupKind::HN:
        return HN_Layout();
    case LookupKind::UM:
        return UM_Layout();
    case LookupKind::SK:
        return SK_Layout();
    default:
        return BR_Layout();
    }
}

// The first name in each list is the field that find compares with the key.
std::vector<Field> fieldsFor(LookupKind k)
{
    const Layout& l = layoutOf(k);
    switch (k) {
    case LookupKind::HN:
        return fieldsOf(l, {"HansyokuNum", "Bamei"});
    case LookupKind::UM:
        return fieldsOf(l, {"KettoNum", "SexCD", "DelKubun", "RuikeiSyutokuHeichi", "Bamei"});
    case LookupKind::BR_Skd:
        return fieldsOf(l, {"BreederCode", "BreederName", "BreederNameKana", "BreederNameEng"});
    case LookupKind::BR_Sales:
        return fieldsOf(l, {"BreederCode", "BreederName"});
    case LookupKind::SK:
        return fieldsOf(l, {"KettoNum", "SexCD", "BreederCode"});
    }
    return {};
}

} // namespace

QString LookupEntry::text(int i) const
{
    return cp932::decode(m_fields[i]);
}

// Example: "2019104512" keeps "2019104", and its 8th character '5' picks letters[5], 'C', giving
// "2019104C". A key of 7 characters or fewer ends in E.
QString UM_Group_Key(const QString& KettoNum)
{
    const QChar d = KettoNum.size() > 7 ? KettoNum[7] : QChar();
    const char16_t letters[] = u"AABBCCDD";
    const QChar letter = d >= u'0' && d <= u'7' ? QChar(letters[d.unicode() - u'0']) : QChar(u'E');
    return KettoNum.left(7) + letter;
}

LookupTable::LookupTable(LookupKind kind) : m_kind(kind), m_fields(fieldsFor(kind)) {}

QString LookupTable::groupOf(const QString& key) const
{
    // An empty key gives an empty group, which makes Fill_Pass clear the table instead of loading
    // a file.
    if (key.isEmpty())
        return QString();
    switch (m_kind) {
    case LookupKind::UM:
        return UM_Group_Key(key);
    case LookupKind::BR_Skd:
    case LookupKind::BR_Sales:
        return key.left(2);
    default:
        return key.left(7);
    }
}

void LookupTable::load(const QString& key)
{
    clear();
    QString path;
    switch (m_kind) {
    case LookupKind::HN:
        path = Mk_HN_Path(key);
        break;
    case LookupKind::UM:
        path = Mk_UM_Path(key, QStringLiteral("sdtn"));
        break;
    case LookupKind::SK:
        path = Mk_SK_Path(key);
        break;
    default:
        path = Mk_BR_Path(key);
    }
    if (path.isEmpty())
        return;
    // m_loaded is never cleared, so it lists every file loaded over the table's life, across
    // passes.
    m_loaded << path;
    const StoreFileView view(path);
    const int lineLen = layoutOf(m_kind).lineLen();
    forEachLine(view.data(), view.size(), lineLen, [&](const char* p, qsizetype n) {
        const QByteArray line = QByteArray::fromRawData(p, n);
        for (const Field& f : m_fields)
            m_cells.push_back(Trm_Ansi_Both(cutField(line, f)));
        return true;
    });
}

bool LookupTable::find(const QByteArray& key, const std::function<void(const LookupEntry&)>& onHit) const
{
    const size_t nf = m_fields.size();
    // Entries are nf consecutive cells. The LookupEntry points into m_cells and is valid only
    // until the table is cleared or reloaded.
    for (size_t at = 0; at + nf <= m_cells.size(); at += nf) {
        bool empty = true;
        for (size_t i = 0; i < nf && empty; ++i)
            empty = m_cells[at + i].isEmpty();
        if (empty)
            return false;
        if (m_cells[at] == key) {
            onHit(LookupEntry(&m_cells[at], int(nf)));
            return true;
        }
    }
    return false;
}

void LookupTable::clear()
{
    m_cells.clear();
}

void Fill_Pass(StringGridModel& grid, int keyCol, LookupTable& table,
               const std::function<void(int row, const LookupEntry&)>& onHit, const std::function<bool()>& step)
{
    // Sorting puts rows of one group next to each other, so each file is loaded once per run of
    // rows.
    Srt_Grid_Asc(grid, keyCol, true);
    QString current;
    table.clear();
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        // step() runs before the row, and the row is still filled when it returns false.
        const bool goOn = step();
        const QString key = grid.Cells(keyCol, r).trimmed();
        const QString group = table.groupOf(key);
        if (group != current) {
            current = group;
            if (group.isEmpty())
                table.clear();
            else
                table.load(key);
        }
        if (!key.isEmpty())
            table.find(key.toLatin1(), [&](const LookupEntry& e) { onHit(r, e); });
        if (!goOn)
            break;
    }
    table.clear();
}
