/*
 * Lays out the slope (HC) and woodchip (WC) training-time lines, and stores and reads them. Both
 * layouts begin with the same head from trainingHead, which lets writeTraining use HC_Layout's
 * ChokyoDate field and key fields for either kind. A write checks the record's raw key and builds
 * the line. It then reads the training date back out of that line, picks the ten-day file for it
 * with tenDayFile, and writes keyed on ChokyoDate, ChokyoTime and KettoNum.
 */
#include "store/training.h"

#include "platform/numfmt.h"
#include "store/paths.h"
#include "store/records.h"

namespace {

LayoutBuilder& trainingHead(LayoutBuilder& b)
{
    return b.f("DataKubun", 1).date("MakeDate").f("TresenKubun", 1).date("ChokyoDate").f("ChokyoTime", 4)
        .f("KettoNum", 10);
}

QString tenDayFile(const char* type, const QString& yyyy, const QString& mmdd)
{
    bool ok = true;
    const QString y = storepath::part(yyyy, 0, ok);
    const QString mm = storepath::part(mmdd.left(2).trimmed(), 0, ok);
    // A day that is not a number parses as 0.
    const int day = numfmt::strToIntDef(mmdd.mid(2, 2).trimmed(), 0);
    // Day 0 lands in "A". For mmdd "0515" the day is 15, giving "B"; "0531" gives "C".
    const char* letter = day <= 10 ? "A" : day <= 20 ? "B" : "C";
    // The name follows <type>/<year>/<type><year><month><letter>.sdt; ok, cleared by a part that
    // fails, is handed to build with it.
    return storepath::build(ok, QStringLiteral("%1/%2/%1%2%3%4.sdt").arg(QLatin1String(type), y, mm, QLatin1String(letter)));
}

WriteResult writeTraining(const Layout& l, const char* record, QString (*mkPath)(const QString&, const QString&))
{
    static const Field date = HC_Layout().field(QStringLiteral("ChokyoDate"));
    // KettoNum keys the line and names the horse: ten digits, as in a runner record.
    static const storepath::RawKeyCheck rawKey =
        storepath::RawKeyCheck(HC_Layout()).date("ChokyoDate").digits("KettoNum");
    // The raw key is checked on the record before any line is built, so a record with a bad date
    // or KettoNum costs nothing further.
    if (!rawKey(record))
        return WriteResult::Refused;
    const QByteArray line = l.buildLine(record, l.recLen());
    // The date is cut from the built line, not taken from arguments, so the file follows the
    // record's own training date.
    const QByteArray d = cutField(line, date);
    // The first four bytes of the date are the year and the next four are month and day, for
    // example "20240515" gives "2024" and "0515".
    const QString path = mkPath(QString::fromLatin1(d.left(4)), QString::fromLatin1(d.mid(4, 4)));
    // A date that tenDayFile cannot use gives an empty path, and nothing is written.
    if (path.isEmpty())
        return WriteResult::Refused;
    static const KeyFields key = fieldsOf(HC_Layout(), {"ChokyoDate", "ChokyoTime", "KettoNum"});
    return writeStoreLine(path, line, key);
}

} // namespace

const Layout& HC_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("HC", HC_REC::Size, HC_REC::Size - 2);
        // After the head come 24 bytes of times: HaronTime4 to HaronTime2 at 4 bytes each, and
        // LapTime4 to LapTime1 at 3 bytes each.
        trainingHead(b).f("HaronTime4", 4).f("LapTime4", 3).f("HaronTime3", 4).f("LapTime3", 3).f("HaronTime2", 4)
            .f("LapTime2", 3).f("LapTime1", 3);
        return b.done();
    }();
    return l;
}

const Layout& WC_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("WC", WC_REC::Size, WC_REC::Size - 2);
        trainingHead(b).f("Course", 1).f("BabaAround", 1).f("reserved", 1);
        // Nine pairs run from HaronTime10/LapTime10 down to HaronTime2/LapTime2, 7 bytes each;
        // with LapTime1 the times take 63 + 3 = 66 bytes.
        for (int k = 10; k >= 2; --k)
            b.f(QStringLiteral("HaronTime%1").arg(k), 4).f(QStringLiteral("LapTime%1").arg(k), 3);
        b.f("LapTime1", 3);
        return b.done();
    }();
    return l;
}

QString Mk_HC_Path(const QString& yyyy, const QString& mmdd) { return tenDayFile("HC", yyyy, mmdd); }
QString Mk_WC_Path(const QString& yyyy, const QString& mmdd) { return tenDayFile("WC", yyyy, mmdd); }

// The head of both lines is the same, so the fields of HC_Layout serve both writers. The setup's
// writes are keyed too: a record read again (a setup run twice, a data spec resumed at its last
// file) must not be stored twice.
WriteResult HanChoADD(bool) { return writeTraining(HC_Layout(), gHCRec.Data, Mk_HC_Path); }
WriteResult WC_ChoADD(bool) { return writeTraining(WC_Layout(), gWCRec.Data, Mk_WC_Path); }

QString Get_HC_Field(const QString& Line, const QString& FieldName) { return readField(HC_Layout(), Line, FieldName); }
QByteArray Get_HC_FieldA(const QByteArray& Line, const QString& FieldName) { return readFieldA(HC_Layout(), Line, FieldName); }
QString Get_WC_Field(const QString& Line, const QString& FieldName) { return readField(WC_Layout(), Line, FieldName); }
QByteArray Get_WC_FieldA(const QByteArray& Line, const QString& FieldName) { return readFieldA(WC_Layout(), Line, FieldName); }
