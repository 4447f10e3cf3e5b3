/*
 * Maps each of six changed kinds to its older and current layouts. From each pair it derives the
 * spans that say how an older line's bytes become a current line. It also writes current lines
 * into a store file with the replace-or-append rule the kind's writers use. The span tables are
 * built once, on the first call of olderSpans, from the layouts' element widths and field names; a
 * pair that does not line up throws std::logic_error there. putCurrentLines reads the whole file
 * through its LockedFile, edits it in memory and replaces it in one step.
 */
#include "store/older_format.h"

#include "store/breeder.h"
#include "store/breeding.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/sireresult.h"
#include "store/storefile_io.h"

#include <QHash>

#include <stdexcept>

namespace {

// One row of kKinds: the two-letter kind and the functions that return its older and current
// layouts, called only when a layout is asked for.
struct Kind {
    const char* name;
    const Layout& (*older)();
    const Layout& (*current)();
};

const Kind kKinds[] = {
    {"BR", BR_Layout_old, BR_Layout}, {"HN", HN_Layout_old, HN_Layout}, {"HS", HS_Layout_old, HS_Layout},
    {"SD", SD_OldLayout, SD_Layout},  {"SK", SK_Layout_old, SK_Layout}, {"UM", UM_OldLayout, UM_Layout},
};

// A linear search over kKinds; the kind must equal the name exactly, case included.
const Kind* findKind(const QByteArray& kind)
{
    for (const Kind& k : kKinds) {
        if (kind == k.name)
            return &k;
    }
    return nullptr;
}

// The widening of a field whose width differs, told by its name; a field of any other name
// means the two layouts disagree where they should not.
Widening wideningOf(const QString& name)
{
    if (name.contains(QLatin1String("HansyokuNum")) || name.contains(QLatin1String("HansyokuFNum"))
        || name.contains(QLatin1String("HansyokuMNum")))
        return Widening::Number;
    if (name == QLatin1String("BreederCode"))
        return Widening::Code;
    if (name.startsWith(QLatin1String("BreederName")))
        return Widening::Name;
    // A widened element at an older position where no field starts arrives here as an empty name,
    // and it throws too.
    throw std::logic_error("no widening rule for field " + name.toStdString());
}

std::vector<OlderSpan> spansOf(const Layout& older, const Layout& current)
{
    QHash<int, QString> names; // the first name given at each position
    for (const NamedField& f : older.fields()) {
        if (!names.contains(f.field.pos))
            names.insert(f.field.pos, f.name);
    }
    const std::vector<int>& a = older.elements();
    const std::vector<int>& b = current.elements();
    // Widths are compared element by element, so both layouts must have the same count of
    // elements.
    if (a.size() != b.size())
        throw std::logic_error("layouts of " + older.type().toStdString() + " do not pair");
    std::vector<OlderSpan> out;
    int pos = 1;
    for (size_t i = 0; i < a.size(); ++i) {
        // Example: older widths {4, 8, 2} against current {4, 10, 2}, with HansyokuNum at position
        // 5, give the spans {1,4,4,None}, {5,8,10,Number} and {13,2,2,None}. pos always advances
        // by the older width, because spans address the older line.
        const Widening how = a[i] == b[i] ? Widening::None : wideningOf(names.value(pos));
        // Only neighbouring unchanged elements merge; a widened element stands alone, and the
        // unchanged run after it opens a new span.
        if (how == Widening::None && !out.empty() && out.back().how == Widening::None) {
            out.back().width += a[i];
            out.back().newWidth += b[i];
        } else {
            out.push_back({pos, a[i], b[i], how});
        }
        pos += a[i];
    }
    return out;
}

} // namespace

const Layout* olderLineLayout(const QByteArray& kind)
{
    const Kind* k = findKind(kind);
    return k ? &k->older() : nullptr;
}

const Layout* currentLineLayout(const QByteArray& kind)
{
    const Kind* k = findKind(kind);
    return k ? &k->current() : nullptr;
}

const std::vector<OlderSpan>& olderSpans(const QByteArray& kind)
{
    // Built for all kinds on the first call. If spansOf throws, the static stays uninitialised,
    // and the next call tries again.
    static const QHash<QByteArray, std::vector<OlderSpan>> spans = [] {
        QHash<QByteArray, std::vector<OlderSpan>> out;
        for (const Kind& k : kKinds)
            out.insert(k.name, spansOf(k.older(), k.current()));
        return out;
    }();
    // An unknown kind gets this empty vector, which lives as long as the table.
    static const std::vector<OlderSpan> none;
    const auto it = spans.constFind(kind);
    return it == spans.constEnd() ? none : *it;
}

const KeyFields& currentLineKey(const QByteArray& kind)
{
    static const QHash<QByteArray, KeyFields> keys = {
        {"BR", fieldsOf(BR_Layout(), {"BreederCode"})},
        {"HN", fieldsOf(HN_Layout(), {"HansyokuNum"})},
        {"HS", fieldsOf(HS_Layout(), {"KettoNum", "SaleCode", "FromDate"})},
        {"SD", fieldsOf(SD_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"})},
        {"SK", fieldsOf(SK_Layout(), {"KettoNum"})},
        {"UM", fieldsOf(UM_Layout(), {"KettoNum"})},
    };
    static const KeyFields none;
    const auto it = keys.constFind(kind);
    return it == keys.constEnd() ? none : *it;
}

void putCurrentLines(const QString& path, const QByteArray& kind, const QByteArray& lines,
                     RenamesByFolder& renamedInto)
{
    const Layout* layout = currentLineLayout(kind);
    if (!layout)
        throw std::invalid_argument("putCurrentLines: not a kind of the older format");
    const int len = layout->lineLen();
    const KeyFields& key = currentLineKey(kind);
    storeio::LockedFile f(path, true);
    QByteArray stored;
    f.readAll(stored);
    // A trailing partial line is dropped, so every offset below is a multiple of len and starts a
    // line.
    QByteArray out = storeio::keepWholeLines(stored.constData(), stored.size(), len);
    out.reserve(out.size() + lines.size());
    // The place of the first line of each key.
    QHash<QByteArray, qsizetype> at;
    // Only the first line of a duplicated key is indexed, because the writers overwrite the first
    // match.
    for (qsizetype off = 0; off < out.size(); off += len) {
        const QByteArray k = storeio::lineKey(out.constData() + off, len - 2, key);
        if (!at.contains(k))
            at.insert(k, off);
    }
    forEachLine(lines.constData(), lines.size(), len, [&](const char* p, qsizetype n) {
        // n excludes CR LF. A line of any other length cannot be keyed, so it is appended as it
        // came.
        if (n + 2 != len) {
            out.append(p, n).append("\r\n", 2);
            return true;
        }
        const QByteArray k = storeio::lineKey(p, n, key);
        if (const auto it = at.constFind(k); it != at.constEnd()) {
            // len - 2 bytes go over the stored line, so its CR LF stays in place.
            std::memcpy(out.data() + *it, p, size_t(n));
        } else {
            // The appended line is indexed, so a later line of `lines` with the same key
            // overwrites it instead of adding a second copy.
            at.insert(k, out.size());
            out.append(p, n).append("\r\n", 2);
        }
        return true;
    });
    storeio::RenamedFolders renamed;
    f.replaceWith(out, &renamed);
    const RenamesByFolder put = renamed.take();
    // renamedInto may already hold folders from earlier calls; the sets are merged, not replaced.
    for (auto it = put.cbegin(); it != put.cend(); ++it)
        renamedInto[it.key()].unite(it.value());
}
