#include "store/older_format.h"

#include "store/breeder.h"
#include "store/breeding.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/sireresult.h"

#include <QHash>

#include <stdexcept>

namespace {

struct Kind {
    const char* name;
    const Layout& (*older)();
    const Layout& (*current)();
};

const Kind kKinds[] = {
    {"BR", BR_Layout_old, BR_Layout}, {"HN", HN_Layout_old, HN_Layout}, {"HS", HS_Layout_old, HS_Layout},
    {"SD", SD_OldLayout, SD_Layout},  {"SK", SK_Layout_old, SK_Layout}, {"UM", UM_OldLayout, UM_Layout},
};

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
    if (a.size() != b.size())
        throw std::logic_error("layouts of " + older.type().toStdString() + " do not pair");
    std::vector<OlderSpan> out;
    int pos = 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const Widening how = a[i] == b[i] ? Widening::None : wideningOf(names.value(pos));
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
    static const QHash<QByteArray, std::vector<OlderSpan>> spans = [] {
        QHash<QByteArray, std::vector<OlderSpan>> out;
        for (const Kind& k : kKinds)
            out.insert(k.name, spansOf(k.older(), k.current()));
        return out;
    }();
    static const std::vector<OlderSpan> none;
    const auto it = spans.constFind(kind);
    return it == spans.constEnd() ? none : *it;
}
