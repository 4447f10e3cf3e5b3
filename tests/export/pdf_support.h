#pragma once
// Helpers of the PDF tests: a document written into memory, its objects found through its own
// cross-reference table, the texts its pages draw, and the PDF tools run on a written file.
#include "export/pdf/kilnpage.h"
#include "platform/cp932.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QProcess>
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

// A PDF tool's exit code (-1 when it did not end normally) and standard output.
struct ToolRun {
    int code = -1;
    QString out;
};

inline ToolRun run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// A text drawn on a page: where, at which font size, and the text itself.
struct DrawnText {
    int page = 0; // 1-based
    double x = 0;
    double y = 0;
    double size = 0;
    QString text;
};

// The texts of every page's content stream in drawing order: each "x y Td" with the "Tj" that
// shows it (hex or literal, Shift-JIS), under the size of the last "Tf".
inline QList<DrawnText> drawnTexts(const QByteArray& doc)
{
    QList<DrawnText> out;
    int page = 0;
    for (qsizetype at = doc.indexOf("stream\r\n"); at >= 0; at = doc.indexOf("stream\r\n", at + 1)) {
        if (at >= 3 && doc.mid(at - 3, 3) == "end")
            continue;
        ++page;
        const qsizetype from = at + 8;
        const QByteArray stream = doc.mid(from, doc.indexOf("\nendstream", from) - from);
        DrawnText t;
        t.page = page;
        for (const QByteArray& op : stream.split('\r')) {
            if (op.endsWith(" Tf")) {
                t.size = op.split(' ').value(1).toDouble();
            } else if (op.endsWith(" Td")) {
                const QList<QByteArray> p = op.split(' ');
                t.x = p.value(0).toDouble();
                t.y = p.value(1).toDouble();
            } else if (op.endsWith(" Tj")) {
                const QByteArray body = op.mid(1, op.size() - 5);
                QByteArray bytes;
                if (op.startsWith('<')) {
                    bytes = QByteArray::fromHex(body);
                } else {
                    for (qsizetype i = 0; i < body.size(); ++i)
                        bytes += body[i] == '\\' && i + 1 < body.size() ? body[++i] : body[i];
                }
                t.text = cp932::decode(bytes);
                out << t;
            }
        }
    }
    return out;
}
