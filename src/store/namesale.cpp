/*
 * Lays out the HY and HS records and stores, finds and reads their lines, each keyed by the
 * horse's KettoNum. Layouts are built once in function-local statics. Writers hand the global
 * record to writeKeyedMaster, which checks KettoNum's digits in the raw record, builds the line
 * and picks the file from the stored key. Reads of a horse's sales walk the current layout's file
 * through forEachSale, which passes each matching line to a callback.
 */
#include "store/namesale.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/entries.h"
#include "store/master_util.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

const Layout& HY_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("HY", HY_REC::Size, HY_REC::Size - 2);
        b.f("DataKubun", 1).date("MakeDate").f("KettoNum", 10).f("Bamei", 36).f("Origin", 64);
        return b.done();
    }();
    return l;
}

namespace {

// The two HS layouts differ in the width of the sire's and the dam's breeding numbers.
Layout hsLayout(int recLen, int breedingWidth)
{
    // Every field after HansyokuFNum shifts with breedingWidth: the older width of 8 puts
    // BirthYear and all later fields 4 bytes earlier than the current width of 10 does.
    LayoutBuilder b("HS", recLen, recLen - 2);
    b.f("DataKubun", 1).date("MakeDate").f("KettoNum", 10).f("HansyokuFNum", breedingWidth)
        .f("HansyokuMNum", breedingWidth).f("BirthYear", 4).f("SaleCode", 6).f("SaleHostName", 40)
        .f("SaleName", 80).f("FromDate", 8).f("ToDate", 8).f("Barei", 1).f("Price", 10);
    return b.done();
}

// Calls fn(line) for each stored current-layout sale line of the horse, in file order.
template <class Fn>
void forEachSale(const QString& KettoNum, Fn&& fn)
{
    // The key is KettoNum alone, so every sale of the horse matches. Lines with other numbers in
    // the same file are skipped, and because the callback always returns true the walk never ends
    // early.
    static const KeyFields key = fieldsOf(HS_Layout(), {"KettoNum"});
    // Encoded to CP932 so that it compares byte for byte with the stored key.
    const QByteArray wanted = cp932::encode(KettoNum);
    const RunFileBytes view(Mk_HS_Path(KettoNum));
    forEachLine(view.data(), view.size(), HS_Layout().lineLen(), [&](const char* p, qsizetype n) {
        if (keyEquals(p, n, key, wanted))
            fn(p, n);
        return true;
    });
}

} // namespace

const Layout& HS_Layout()
{
    static const Layout l = hsLayout(HS_REC::Size, 10);
    return l;
}

const Layout& HS_Layout_old()
{
    static const Layout l = hsLayout(HS_OLD_REC::Size, 8);
    return l;
}

QString Mk_HY_Path(const QString& KettoNum)
{
    bool ok = true;
    const QString num = storepath::part(KettoNum, 7, ok);
    return storepath::build(ok, QStringLiteral("HY/%1/HY%2.sdt").arg(num.left(4), num));
}

// The horse's number, ten digits (in every layout), names the file of both types.
WriteResult UmaorgADD()
{
    static const KeyFields key = fieldsOf(HY_Layout(), {"KettoNum"});
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(HY_Layout()).digits("KettoNum");
    return writeKeyedMaster(HY_Layout(), gHYRec.Data, key, rawKey, Mk_HY_Path);
}

QString Get_HY_Field(const QString& Line, const QString& FieldName)
{
    return readField(HY_Layout(), Line, FieldName);
}

QByteArray Get_HY_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(HY_Layout(), Line, FieldName);
}

QByteArray Fnd_HY_Rec(const QString& KettoNum)
{
    static const KeyFields key = fieldsOf(HY_Layout(), {"KettoNum"});
    return findRunLine(Mk_HY_Path(KettoNum), HY_Layout().lineLen(), key, joinKey({KettoNum}));
}

QString Mk_HS_Path(const QString& KettoNum)
{
    bool ok = true;
    const QString y = storepath::part(KettoNum, 4, ok);
    return storepath::build(ok, QStringLiteral("HS/HS%1.sdtn").arg(y));
}

QString Mk_HS_Path_old(const QString& KettoNum)
{
    bool ok = true;
    const QString y = storepath::part(KettoNum, 4, ok);
    return storepath::build(ok, QStringLiteral("HS/HS%1.sdt").arg(y));
}

WriteResult SaleIfoADD()
{
    // SaleCode and FromDate join the key, so different sales of one horse are kept as separate
    // lines.
    static const KeyFields key = fieldsOf(HS_Layout(), {"KettoNum", "SaleCode", "FromDate"});
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(HS_Layout()).digits("KettoNum");
    return writeKeyedMaster(HS_Layout(), gHSRec.Data, key, rawKey, Mk_HS_Path);
}

WriteResult SaleIfoADD_old()
{
    static const KeyFields key = fieldsOf(HS_Layout_old(), {"KettoNum", "SaleCode", "FromDate"});
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(HS_Layout_old()).digits("KettoNum");
    // The old layout has its own record, key and ".sdt" path, so its lines never reach the ".sdtn"
    // files that Fnd_HS_Rec and Get_HS_SaleText read.
    return writeKeyedMaster(HS_Layout_old(), gHSOldRec.Data, key, rawKey, Mk_HS_Path_old);
}

QString Get_HS_Field(const QString& Line, const QString& FieldName)
{
    return readField(HS_Layout(), Line, FieldName);
}

QByteArray Get_HS_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(HS_Layout(), Line, FieldName);
}

QByteArray Get_HS_Field_old(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(HS_Layout_old(), Line, FieldName);
}

QByteArray Fnd_HS_Rec(const QString& KettoNum)
{
    QByteArray last;
    // Each match overwrites the previous copy. The result is therefore the last matching line in
    // file order, and empty when nothing matches.
    forEachSale(KettoNum, [&](const char* p, qsizetype n) { last = QByteArray(p, n); });
    return last;
}

QString Get_HS_SaleText(const QString& KettoNum)
{
    static const Field price = HS_Layout().field(QStringLiteral("Price"));
    static const Field fromDate = HS_Layout().field(QStringLiteral("FromDate"));
    static const Field saleName = HS_Layout().field(QStringLiteral("SaleName"));
    QString text;
    forEachSale(KettoNum, [&](const char* p, qsizetype n) {
        const QByteArray line = QByteArray::fromRawData(p, n);
        // The price in units of ten thousand yen, rounded down.
        const int manYen = numfmt::strToIntDef(cutField(line, price).left(6), 0);
        // The year is the first four characters of FromDate, and the market name is trimmed at
        // both ends.
        const QString entry = QString::number(manYen) + QStringLiteral("万円 (") + cp932::decode(cutField(line, fromDate).left(4))
            + QStringLiteral("年 ") + cp932::decode(trimLow(cutField(line, saleName))) + QLatin1Char(')');
        // The sale stored last comes first.
        text = text.isEmpty() ? entry : entry + QStringLiteral("／ ") + text;
    });
    // The prefix is added only when at least one sale was found.
    return text.isEmpty() ? text : QStringLiteral("取引： ") + text;
}
