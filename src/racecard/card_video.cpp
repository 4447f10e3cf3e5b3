/*
 * Turns JV-Link's answers from video play calls, course-map fetches and the training-video list
 * into message-box text, with an empty string meaning nothing to show. It also builds a course-map
 * key from a race's RA or TK line and turns that key back into a window caption. Get_ChVtr_List
 * fills the training grid from the day's list. CrsDsp_Caption reads the key at fixed offsets
 * (racecourse at 8, distance at 10, track at 14), so the parts Mk_CrsDsp_Key joins must keep those
 * widths.
 */
#include "racecard/card_video.h"

#include "platform/jvlink.h"
#include "platform/stringgrid_model.h"
#include "store/code_tables.h"
#include "store/race.h"
#include "store/text_helpers.h"
#include "store/toku.h"

namespace {

// Shared by the race-video, training-video, course-map and list messages; the training-video and
// list texts append a full stop to it.
const QString kMaintenance = QStringLiteral("サーバーメンテナンス中です");
const QString kListAgain = QStringLiteral("\r\n映像一覧取得を再度行ってください。");

} // namespace

QString Vtr_Play_Message(int Result)
{
    // A code of 0 or above means the player started, so no other code is checked.
    if (Result >= 0)
        return QString();
    if (Result == TJVLink::Maintenance)
        return kMaintenance;
    return QStringLiteral("再生エラー コード：") + QString::number(Result);
}

QString Pdk_Play_Message(int Result)
{
    // NoData is tested before falling back to Vtr_Play_Message, so a paddock -1 gets its own text
    // instead of the generic play-error text.
    if (Result == TJVLink::NoData)
        return QStringLiteral("対象レースが中止のため、パドック映像の公開が取消となりました");
    return Vtr_Play_Message(Result);
}

QString ChVtr_Play_Message(int Result)
{
    if (Result >= 0)
        return QString();
    if (Result == TJVLink::Maintenance)
        return kMaintenance + QStringLiteral("。");
    if (Result == TJVLink::NoData)
        return QStringLiteral("該当する映像データがありません。");
    return QStringLiteral("エラー番号[") + QString::number(Result) + u']';
}

QString Play_Training_Video(TJVLink& JV, const QString& Key, bool RaceVtr)
{
    // When race videos are off or the key is empty, JV-Link is not called at all.
    if (!RaceVtr || Key.isEmpty())
        return QString();
    return ChVtr_Play_Message(JV.JVMVPlayWithType(QStringLiteral("11"), Key));
}

QString Mk_CrsDsp_Key(const RaceKey& Key, bool Toku)
{
    if (!Key.isJra())
        return QString();
    const QByteArray line = Toku ? Fnd_TK_Rec(Key.Year, Key.MonthDay, Key.JyoCD, Key.RaceNum)
                                 : Fnd_RA_Rec(Key.Year, Key.MonthDay, Key.JyoCD, Key.RaceNum);
    // A TK line is read through index 0 of its field; both kinds of field are trimmed in Shift-JIS
    // before conversion.
    auto field = [&](const char* name) {
        const QString n = QString::fromLatin1(name);
        return Cnv_SJIS_Uni(Trm_Ansi_Both(Toku ? Get_TK_FieldA(line, n, 0) : Get_RA_FieldA(line, n)));
    };
    return Key.Year + Key.MonthDay + Key.JyoCD + field("Kyori") + field("TrackCD");
}

QString CrsDsp_Caption(const QString& CrsKey)
{
    const QString jyo = CrsKey.mid(8, 2).trimmed();
    const QString kyori = CrsKey.mid(10, 4).trimmed();
    const QString track = CrsKey.mid(14, 2).trimmed();
    // The short track name goes to Shift-JIS and back, keeping its first two bytes, which is one
    // full-width character; a name starting with "ダ" gives "ダート".
    const QString letter = Cnv_SJIS_Uni(Cnv_Uni_SJIS(Cnv_TrackCD_Short(track, kyori)).left(2));
    const QString surface = letter == u"芝" ? QStringLiteral("芝")
        : letter == u"ダ"                   ? QStringLiteral("ダート")
        : letter == u"障"                   ? QStringLiteral("障害")
                                            : QStringLiteral("----");
    // Tracks 12 and 18 add "外" and tracks 10 and 29 add "直"; every other track adds nothing.
    const QString mark = track == u"12" || track == u"18" ? QStringLiteral("外")
        : track == u"10" || track == u"29"                 ? QStringLiteral("直")
                                                           : QString();
    return QStringLiteral("コース図 - ") + Cnv_JyoCD_Name(jyo) + surface + kyori + u'm' + mark;
}

QString CrsDsp_Error_Text(int Result)
{
    if (Result == TJVLink::NoData)
        return QStringLiteral("該当レースがないため、画像を取得できません");
    // Every code from -431 through -411 shares the server-error text, with the code appended.
    if (Result >= -431 && Result <= -411)
        return QStringLiteral("サーバーエラー：") + QString::number(Result);
    if (Result == TJVLink::DownloadFailed)
        return QStringLiteral("ダウンロードに失敗しました");
    if (Result == TJVLink::Maintenance)
        return kMaintenance;
    return QStringLiteral("エラーコード：") + QString::number(Result);
}

QString Get_ChVtr_List(TJVLink& JV, const QString& RaceDate, StringGridModel& SubList3)
{
    // Rows are reset before the open, so a failed open or read leaves every row at "--" instead of
    // marks from an earlier list.
    for (int r = 1; r < SubList3.RowCount(); ++r) {
        SubList3.setCells(19, r, QStringLiteral("--"));
        SubList3.setCells(20, r, QString());
        SubList3.setCells(21, r, QString());
    }
    const int opened = JV.JVMVOpen(QStringLiteral("11"), RaceDate.trimmed());
    int read = 0;
    if (opened == 0) {
        QByteArray list;
        QByteArray buff;
        int size = 0;
        // Chunks are appended until JV-Link answers 0 (list complete) or a negative code; `read`
        // keeps that last answer for the checks below.
        while ((read = JV.JVMVRead(buff, size)) > 0)
            list += buff;
        // Only a list read to its end is parsed; whatever arrived before a read error is dropped.
        if (read == 0) {
            // Each 18-byte record holds an 8-byte date and a 10-byte KettoNum; the first blank
            // record ends the parse, and a short last record is taken as it comes.
            for (qsizetype at = 0; at < list.size(); at += 18) {
                const QByteArray rec = list.mid(at, 18);
                if (Trm_Ansi_Both(rec).isEmpty())
                    break;
                const QString date = QString::fromLatin1(rec.left(8));
                const QString ketto = Cnv_SJIS_Uni(rec.mid(8, 10));
                // Every row of the same horse is marked, and a later record for that horse
                // overwrites the columns an earlier one set.
                for (int r = 1; r < SubList3.RowCount(); ++r) {
                    if (SubList3.Cells(5, r).trimmed() != ketto)
                        continue;
                    SubList3.setCells(19, r, QStringLiteral("有"));
                    SubList3.setCells(20, r, date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2));
                    SubList3.setCells(21, r, Cnv_SJIS_Uni(Trm_Ansi_Both(rec)));
                }
            }
        }
    }
    // JVClose is called whether or not the open succeeded.
    JV.JVClose();

    // A read error wins over the open's answer; when the open fails, `read` stays 0 and the open's
    // code decides. NoData from the open counts as an empty list and gives no text.
    if (read < 0) {
        if (read == TJVLink::DownloadFailed)
            return QStringLiteral("ダウンロードに失敗しました。") + kListAgain;
        if (read == TJVLink::FileSizeError || read == TJVLink::FileDataError)
            return QStringLiteral("ダウンロードしたデータが異常です。") + kListAgain;
        return QStringLiteral("エラー番号 [") + QString::number(read) + u']';
    }
    if (opened == TJVLink::Maintenance)
        return kMaintenance + QStringLiteral("。");
    if (opened < 0 && opened != TJVLink::NoData)
        return QStringLiteral("エラー番号 [") + QString::number(opened) + u']';
    return QString();
}
