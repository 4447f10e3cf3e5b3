/*
 * Fetches a JV-Link video list by trying keys until one opens, reads it whole, and cuts it into
 * entries. It also turns the open's and the read's answer codes into an error text.
 */
#include "details/mv_list_read.h"

#include "platform/jvlink.h"
#include "store/text_helpers.h"

namespace {
const QString kListAgain = QStringLiteral("\r\n映像一覧取得を再度行ってください。");

QString errorNumber(int code)
{
    return QStringLiteral("エラー番号 [") + QString::number(code) + u']';
}
} // namespace

MvListRead Rd_Mv_List(TJVLink& JV, const QString& movietype, const QStringList& keys)
{
    MvListRead out;
    // With no keys the loop does not run: r1 stays NoData, nothing is read, and JV-Link is still
    // closed once.
    out.r1 = TJVLink::NoData;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            JV.JVClose();
        out.r1 = JV.JVMVOpen(movietype, keys[i]);
        if (out.r1 != TJVLink::NoData)
            break;
    }
    if (out.r1 == 0) {
        QByteArray list;
        QByteArray buff;
        int size = 19;
        while ((out.r2 = JV.JVMVRead(buff, size)) > 0) {
            list += buff;
            buff.clear();
        }
        // A read that ends negative drops the chunks gathered so far and leaves entries empty.
        if (out.r2 == 0)
            out.entries = Cut_Mv_Entries(Cnv_SJIS_Uni(list));
    }
    JV.JVClose();
    return out;
}

QStringList Cut_Mv_Entries(const QString& list)
{
    QStringList out;
    // A 36-character list gives two entries; a short last chunk is kept after trimming.
    for (qsizetype at = 0; at < list.size(); at += 18) {
        const QString chunk = list.mid(at, 18).trimmed();
        if (chunk.isEmpty())
            break;
        out << chunk;
    }
    return out;
}

QString Mv_List_Message(int r1, int r2)
{
    QString text;
    if (r1 == TJVLink::Maintenance)
        text = QStringLiteral("サーバーメンテナンス中です。");
    else if (r1 < 0 && r1 != TJVLink::NoData)
        text = errorNumber(r1);
    // A negative read answer replaces any text the open produced.
    if (r2 < 0) {
        if (r2 == TJVLink::DownloadFailed)
            text = QStringLiteral("ダウンロードに失敗しました。") + kListAgain;
        else if (r2 == TJVLink::FileSizeError || r2 == TJVLink::FileDataError)
            text = QStringLiteral("ダウンロードしたデータが異常です。") + kListAgain;
        else
            text = errorNumber(r2);
    }
    return text;
}
