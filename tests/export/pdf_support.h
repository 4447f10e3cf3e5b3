#pragma once
// Helpers of the PDF tests: a document written into memory and its objects found through its
// own cross-reference table.
#include "export/pdf/kilnpage.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

// The offsets of objects 1..n as the cross-reference table gives them (index 0 unused).
inline QList<qint64> xrefOffsets(const QByteArray& doc)
{
    const qsizetype sx = doc.lastIndexOf("startxref\r\n");
    const qint64 xref = doc.mid(sx + 11, doc.indexOf("\r\n", sx + 11) - sx - 11).toLongLong();
    QList<qint64> offsets{0};
    const QByteArray table = doc.mid(xref);
    const qsizetype first = table.indexOf("65535 f\r\n") + 9;
    for (qsizetype p = first; table.mid(p + 17, 3) == "n\r\n"; p += 20)
        offsets << table.mid(p, 10).toLongLong();
    return offsets;
}

// The text of object n from "n 0 obj" to "endobj", found at its cross-reference offset.
inline QByteArray objectAt(const QByteArray& doc, int n)
{
    const QList<qint64> offsets = xrefOffsets(doc);
    if (n <= 0 || n >= offsets.size())
        return {};
    const QByteArray head = QByteArray::number(n) + " 0 obj\r\n";
    const qint64 at = offsets[n];
    if (doc.mid(at, head.size()) != head)
        return {};
    return doc.mid(at, doc.indexOf("endobj\r\n", at) + 8 - at);
}

// Runs BeginDoc, the drawing, EndDoc on a buffer and gives the file.
template <class Draw>
QByteArray writeDoc(TKilnpage& pdf, Draw draw)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    pdf.BeginDoc(&buf);
    draw(pdf);
    pdf.EndDoc(false);
    return buf.data();
}
