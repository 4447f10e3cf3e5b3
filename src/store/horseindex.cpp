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

namespace {
// The date of a list entry (its first 8 bytes, fewer at the list's end), or def.
int dateOf(const char* p, qsizetype n, int def)
{
    return numfmt::strToIntDef(QByteArray::fromRawData(p, qMin<qsizetype>(8, n)), def);
}
} // namespace

qsizetype mergeRunList(const char* list, qsizetype n, const char* entry, char* out)
{
    const int date = dateOf(entry, 8, 0);
    const qsizetype count = (n + EntryLen - 1) / EntryLen;
    qsizetype at = count;
    bool listed = false;
    for (qsizetype i = 0; i < count; ++i) {
        const int d = dateOf(list + i * EntryLen, n - i * EntryLen, -1);
        listed = d == date;
        if (d <= date) {
            at = i;
            break;
        }
    }
    if (listed || at >= MaxEntries) { // the list stays: the date is listed, or older than a full list
        std::memcpy(out, list, static_cast<size_t>(n));
        return n;
    }
    // Entries keep their 10 bytes, also a last one whose code lost a blank to the trim.
    const qsizetype head = at * EntryLen;
    const qsizetype kept = qMin(head, n);
    std::memcpy(out, list, static_cast<size_t>(kept));
    std::memset(out + kept, ' ', static_cast<size_t>(head - kept));
    std::memcpy(out + head, entry, EntryLen);
    const qsizetype tail = qBound<qsizetype>(0, n - head, (MaxEntries - 1 - at) * EntryLen);
    std::memcpy(out + head + EntryLen, list + head, static_cast<size_t>(tail));
    return head + EntryLen + tail;
}

QByteArray mergeRunList(const QByteArray& list, const QByteArray& entry)
{
    QByteArray out(ListWidth, Qt::Uninitialized);
    out.resize(mergeRunList(list.constData(), list.size(), entry.leftJustified(EntryLen, ' ', true).constData(),
                            out.data()));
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

// The value trimmed, cut at a character boundary when wider than `width`, padded with spaces, into
// out[0, width).
void putFitted(char* out, const QByteArray& v, int width)
{
    qsizetype b, e;
    sjis::trimBounds(v.constData(), v.size(), b, e);
    const qsizetype n = cp932::boundaryAtOrBefore(v.constData() + b, e - b, width);
    std::memcpy(out, v.constData() + b, static_cast<size_t>(n));
    std::memset(out + n, ' ', static_cast<size_t>(width - n));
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
    char entry[EntryLen];
    putFitted(entry, rdt, 8);
    putFitted(entry + 8, jcd, 2);

    // Built in a buffer of the thread, which the writer copies.
    thread_local QByteArray line;
    line.resize(LineLen);
    char* out = line.data();
    putFitted(out, knum, 10);
    putFitted(out + 10, sexcd, 1);
    putFitted(out + 11, uname, 36);
    std::memcpy(out + ListPos - 1, entry, EntryLen);
    std::memset(out + ListPos - 1 + EntryLen, ' ', ListWidth - EntryLen);
    out[LineLen - 2] = '\r';
    out[LineLen - 1] = '\n';

    // A stored record keeps its runs; name and sex code always come from this call.
    return writeStoreLine(path, line, indexKey(), [&entry](const char* stored, QByteArray& l) {
        const char* list = stored + ListPos - 1;
        qsizetype b, e;
        sjis::trimBounds(list, ListWidth, b, e);
        char* merged = l.data() + ListPos - 1;
        const qsizetype n = mergeRunList(list + b, e - b, entry, merged);
        std::memset(merged + n, ' ', static_cast<size_t>(ListWidth - n));
        return true;
    });
}

QString Get_URDidx(const QString& KettoNum)
{
    const QByteArray rec = findRunLine(Mk_UM_Path(KettoNum, QStringLiteral("udx")), LineLen, indexKey(),
                                       cp932::encode(KettoNum));
    return cp932::decode(trimLow(rec.mid(ListPos - 1, ListWidth)));
}
