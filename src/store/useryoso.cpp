#include "store/useryoso.h"

#include "store/globals.h"
#include "store/progress.h"
#include "store/runner.h"
#include "store/storefile_io.h"
#include "store/text_helpers.h"

UserYosoWrite Upd_SE_UserYoso_Line(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                   const QString& RaceNum, const QString& Umaban, const QString& Bamei,
                                   const QString& Code)
{
    const QString path = Mk_SE_Path(Year, MonthDay, JyoCD);
    if (path.isEmpty())
        return UserYosoWrite::NoRunner; // no plausible key: no store file holds it
    // The card stays open while the disk is pulled: a folder gone is told as such, not as a race
    // file missing.
    storeprogress::checkAnchor(gDataDir);
    storeio::LockedFile fh(path, false);
    if (!fh.isOpen())
        return UserYosoWrite::NoFile;
    const Layout& l = SE_Layout();
    const int len = l.lineLen();
    const KeyFields fields = {l.field(QStringLiteral("Year")), l.field(QStringLiteral("MonthDay")),
                              l.field(QStringLiteral("JyoCD")), l.field(QStringLiteral("RaceNum")),
                              l.field(QStringLiteral("Umaban"))};
    const QByteArray head = joinKey({Year, MonthDay, JyoCD, RaceNum, Umaban});
    const QByteArray name = Cnv_Uni_SJIS(Bamei);
    const Field bamei = l.field(QStringLiteral("Bamei"));
    const Field mark = l.field(QStringLiteral("UserYoso"));

    storeio::ScratchBuffer buf;
    QByteArray& bytes = buf.bytes();
    fh.readAll(bytes);
    for (qint64 off = 0; off + len <= bytes.size(); off += len) {
        const char* rec = bytes.constData() + off;
        if (!keyEquals(rec, len - 2, fields, head)
            || Trm_Ansi_Both(QByteArray(rec + bamei.pos - 1, bamei.width)) != name)
            continue;
        // A record off its line boundary is no line of the file: it is left alone.
        if (!storeio::wholeLine(rec, len))
            return UserYosoWrite::NoRunner;
        QByteArray line(rec, len);
        line.replace(mark.pos - 1, mark.width, Cnv_Uni_SJIS(Pad_SJIS_Right(Code, mark.width)).left(mark.width));
        fh.writeAt(line, off);
        fh.sync(); // the card shows the mark as stored
        return UserYosoWrite::Written;
    }
    return UserYosoWrite::NoRunner;
}
