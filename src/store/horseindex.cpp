#include "store/horseindex.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/entries.h"
#include "store/horsemaster.h"
#include "store/paths.h"
#include "store/runcache.h"
#include "store/text_helpers.h"

#include <cstring>

namespace urdidx {

QByteArray mergeRunList(const QByteArray& list, const QByteArray& entry)
{
    const int date = numfmt::strToIntDef(entry.left(8), 0);
    const qsizetype n = (list.size() + EntryLen - 1) / EntryLen;
    qsizetype at = n;
    for (qsizetype i = 0; i < n; ++i) {
        const int listed = numfmt::strToIntDef(list.mid(i * EntryLen, 8), -1);
        if (listed == date)
            return list;
        if (listed < date) {
            at = i;
            break;
        }
    }
    if (at >= MaxEntries)
        return list; // older than every one of a full list
    // Entries keep their 10 bytes, also a last one whose code lost a blank to the trim.
    QByteArray out = list.left(at * EntryLen).leftJustified(at * EntryLen, ' ');
    out += entry;
    out += list.mid(at * EntryLen, (MaxEntries - 1 - at) * EntryLen);
    return out;
}

} // namespace urdidx

namespace {

using namespace urdidx;

const KeyFields& indexKey()
{
    static const KeyFields k{Field{1, 10, 0, 0}};
    return k;
}

// The value trimmed, cut at a character boundary when wider than `width`, padded with spaces.
void appendFitted(QByteArray& out, const QByteArray& v, int width)
{
    qsizetype b, e;
    sjis::trimBounds(v.constData(), v.size(), b, e);
    const qsizetype n = cp932::boundaryAtOrBefore(v.constData() + b, e - b, width);
    sjis::appendPadded(out, v.constData() + b, n, width);
}

} // namespace

WriteResult mk_URDidx(const QByteArray& knum, const QByteArray& uname, const QByteArray& sexcd, const QByteArray& rdt,
                      const QByteArray& jcd)
{
    // A run of no calendar date or at no racecourse of the table would stand for a race that
    // does not exist, and keep the real run of its date out.
    const QString path = Mk_UM_Path(QString::fromLatin1(knum), QStringLiteral("udx"));
    if (path.isEmpty() || !storepath::isRawCode(knum)
        || !storepath::isRaceDate(QString::fromLatin1(rdt.left(4)), QString::fromLatin1(rdt.mid(4)))
        || !storepath::isJyoCode(QString::fromLatin1(jcd)))
        return WriteResult::Refused;
    // Every entry keeps its 10 bytes, so later entries stay at their places.
    QByteArray entry;
    appendFitted(entry, rdt, 8);
    appendFitted(entry, jcd, 2);

    QByteArray line;
    line.reserve(LineLen);
    appendFitted(line, knum, 10);
    appendFitted(line, sexcd, 1);
    appendFitted(line, uname, 36);
    appendFitted(line, entry, ListWidth);
    line.append("\r\n", 2);

    // A stored record keeps its runs; name and sex code always come from this call.
    return writeStoreLine(path, line, indexKey(), [&entry](const char* stored, QByteArray& l) {
        const QByteArray list = Trm_Ansi_Both(QByteArray(stored + ListPos - 1, ListWidth));
        const QByteArray merged = mergeRunList(list, entry).leftJustified(ListWidth, ' ', true);
        std::memcpy(l.data() + ListPos - 1, merged.constData(), ListWidth);
        return true;
    });
}

QString Get_URDidx(const QString& KettoNum)
{
    const QByteArray rec = findRunLine(Mk_UM_Path(KettoNum, QStringLiteral("udx")), LineLen, indexKey(),
                                       cp932::encode(KettoNum));
    return cp932::decode(trimLow(rec.mid(ListPos - 1, ListWidth)));
}
