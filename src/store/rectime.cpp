/*
 * Describes the layout of record-time (RC) lines, names each racecourse's file and stores gRCRec
 * there keyed by race; the field getters read through the same layout, which is built once on
 * first use.
 */
#include "store/rectime.h"

#include "store/paths.h"
#include "store/records.h"

const Layout& RC_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("RC", RC_REC::Size, RC_REC::Size - 2);
        b.f("DataKubun", 1).date("MakeDate").f("RecInfoKubun", 1).f("Year", 4).f("MonthDay", 4).f("JyoCD", 2)
            .f("Kaiji", 2).f("Nichiji", 2).f("RaceNum", 2).f("TokuNum", 4).f("Hondai", 60).f("GradeCD", 1)
            .f("SyubetuCD", 2).f("Kyori", 4).f("TrackCD", 2).f("RecKubun", 1).f("RecTime", 4)
            .f("TenkoCD", 1).f("SibaBabaCD", 1).f("DirtBabaCD", 1);
        // Holder: number, name, sign, sex, trainer code and name, weight carried, jockey code and name.
        for (int k = 1; k <= 3; ++k)
            b.split(QStringLiteral("RecUmaInfo%1").arg(k), {10, 36, 2, 1, 5, 34, 3, 5, 34});
        return b.done();
    }();
    return l;
}

QString Mk_RC_Path(const QString& JyoCD)
{
    bool ok = true;
    const QString jyo = storepath::part(JyoCD, 0, ok);
    return storepath::build(ok, QStringLiteral("RC/RC%1.sdt").arg(jyo));
}

WriteResult RecMasADD()
{
    const Layout& l = RC_Layout();
    // Resolved once, on the first call, from the same layout the line is built with.
    static const KeyFields key = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"});
    static const Field jyoCD = l.field(QStringLiteral("JyoCD"));
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(l).jyo();
    // Checked on the raw record, before any line is built or path formed.
    if (!rawKey(gRCRec.Data))
        return WriteResult::Refused;
    const QByteArray line = l.buildLine(gRCRec.Data, RC_REC::Size);
    // The file is chosen from the JyoCD of the built line; an empty path is refused rather than
    // written.
    const QString path = Mk_RC_Path(asciiField(line, jyoCD));
    if (path.isEmpty())
        return WriteResult::Refused;
    return writeStoreLine(path, line, key);
}

QString Get_RC_Field(const QString& Line, const QString& FieldName)
{
    return readField(RC_Layout(), Line, FieldName);
}

QByteArray Get_RC_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(RC_Layout(), Line, FieldName);
}
