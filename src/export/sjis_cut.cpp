/*
 * Cuts Shift-JIS byte ranges on character boundaries, converting text to Shift-JIS and back for
 * the QString form.
 */
#include "export/sjis_cut.h"

#include "platform/cp932.h"
#include "store/text_helpers.h"

#include <algorithm>

QByteArray sjisMid(const QByteArray& b, int From, int Count)
{
    const qsizetype n = b.size();
    const qsizetype from = std::max(From - 1, 0);
    if (from >= n || Count <= 0)
        return QByteArray();
    // The start snaps back like the end; e.g. one single byte then a pair at 0-based 1–2, From 1,
    // Count 2: end 2 falls inside the pair, moves to 1, and only byte 0 is returned.
    const qsizetype start = cp932::boundaryAtOrBefore(b.constData(), n, from);
    const qsizetype end = cp932::boundaryAtOrBefore(b.constData(), n, from + Count);
    return b.mid(start, end - start);
}

QString sjisMidText(const QString& s, int From, int Count)
{
    return Cnv_SJIS_Uni(sjisMid(Cnv_Uni_SJIS(s), From, Count));
}
