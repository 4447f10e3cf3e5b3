/*
 * Describes breeding-horse and offspring lines through layouts built once on first use, spread
 * over folders and files cut from the leading digits of their numbers. Stores check the raw key of
 * a global record as digits and write it through writeKeyedMaster with the matching path maker.
 * Lookups search one file with findRunLine, while Get_HN_NumList walks every current HN file
 * instead. Each older layout and path is paired only with the _old functions.
 */
#include "store/breeding.h"

#include "store/globals.h"
#include "store/master_util.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

namespace {

// numWidth: 10 digits for breeding numbers in the current layout, 8 in the older one.
Layout hnLayout(int recLen, int numWidth)
{
    LayoutBuilder b("HN", recLen, recLen - 2);
    // HansyokuNum, HansyokuFNum and HansyokuMNum all take numWidth, so the current record is 3 × 2
    // = 6 bytes longer than the older one: 251 against 245.
    b.f("DataKubun", 1).date("MakeDate").f("HansyokuNum", numWidth).f("reserved", 8).f("KettoNum", 10)
        .f("DelKubun", 1).f("Bamei", 36).f("BameiKana", 40).f("BameiEng", 80).f("BirthYear", 4).f("SexCD", 1)
        .f("HinsyuCD", 1).f("KeiroCD", 2).f("HansyokuMochiKubun", 1).f("ImportYear", 4).f("SanchiName", 20)
        .f("HansyokuFNum", numWidth).f("HansyokuMNum", numWidth);
    return b.done();
}

Layout skLayout(int recLen, int breederWidth, int numWidth)
{
    LayoutBuilder b("SK", recLen, recLen - 2);
    // HansyokuNum repeats 14 times at numWidth. With the wider breeder code, the current record
    // grows by 2 + 14 × 2 = 30 bytes over the older one: 208 against 178.
    b.f("DataKubun", 1).date("MakeDate").f("KettoNum", 10).date("BirthDate").f("SexCD", 1).f("HinsyuCD", 1)
        .f("KeiroCD", 2).f("SankuMochiKubun", 1).f("ImportYear", 4).f("BreederCode", breederWidth)
        .f("SanchiName", 20).rep("HansyokuNum", numWidth, 14);
    return b.done();
}

// "type/" + the number's first folderDigits + "/type" + its first fileDigits + extension.
QString numberPath(const char* type, const QString& num, int folderDigits, int fileDigits, const char* ext)
{
    bool ok = true;
    // Both parts share one ok flag, which storepath::build receives. For SK and "2019104567", four
    // folder digits and seven file digits give "SK/2019/SK2019104.sdtn".
    const QString folder = storepath::part(num.left(folderDigits), 0, ok);
    const QString file = storepath::part(num.left(fileDigits), 0, ok);
    return storepath::build(ok, QStringLiteral("%1/%2/%1%3%4").arg(QLatin1String(type), folder, file, QLatin1String(ext)));
}

const KeyFields& hnKey()
{
    static const KeyFields k = fieldsOf(HN_Layout(), {"HansyokuNum"});
    return k;
}
const KeyFields& skKey()
{
    static const KeyFields k = fieldsOf(SK_Layout(), {"KettoNum"});
    return k;
}

} // namespace

const Layout& HN_Layout()
{
    static const Layout l = hnLayout(251, 10);
    return l;
}

const Layout& HN_Layout_old()
{
    static const Layout l = hnLayout(245, 8);
    return l;
}

const Layout& SK_Layout()
{
    static const Layout l = skLayout(208, 8, 10);
    return l;
}

const Layout& SK_Layout_old()
{
    static const Layout l = skLayout(178, 6, 8);
    return l;
}

QString Mk_HN_Path(const QString& HansyokuNum)
{
    return numberPath("HN", HansyokuNum, 2, 7, ".sdtn");
}

QString Mk_HN_Path_old(const QString& HansyokuNum)
{
    // The older number has 8 digits, so its first five leave off the last three, as the current
    // path's seven do: "12345678" names "HN/12/HN12345.sdt".
    return numberPath("HN", HansyokuNum, 2, 5, ".sdt");
}

QString Mk_SK_Path(const QString& KettoNum)
{
    return numberPath("SK", KettoNum, 4, 7, ".sdtn");
}

QString Mk_SK_Path_old(const QString& KettoNum)
{
    // KettoNum is 10 digits in both SK layouts, so the older path differs from the current one
    // only in its extension.
    return numberPath("SK", KettoNum, 4, 7, ".sdt");
}

// A breeding number (10 digits, 8 in the older layout) and a horse's number (10) are digits
// throughout: their paths take the first seven.
WriteResult HanMasADD()
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(HN_Layout()).digits("HansyokuNum");
    return writeKeyedMaster(HN_Layout(), gHNRec.Data, hnKey(), rawKey, Mk_HN_Path);
}

WriteResult HanMasADD_old()
{
    // The key is built from the older layout, whose HansyokuNum is 8 bytes wide, not from hnKey.
    static const KeyFields key = fieldsOf(HN_Layout_old(), {"HansyokuNum"});
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(HN_Layout_old()).digits("HansyokuNum");
    return writeKeyedMaster(HN_Layout_old(), gHNOldRec.Data, key, rawKey, Mk_HN_Path_old);
}

WriteResult SanMasADD()
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(SK_Layout()).digits("KettoNum");
    return writeKeyedMaster(SK_Layout(), gSKRec.Data, skKey(), rawKey, Mk_SK_Path);
}

WriteResult SanMasADD_old()
{
    static const KeyFields key = fieldsOf(SK_Layout_old(), {"KettoNum"});
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(SK_Layout_old()).digits("KettoNum");
    return writeKeyedMaster(SK_Layout_old(), gSKOldRec.Data, key, rawKey, Mk_SK_Path_old);
}

QString Get_HN_Field(const QString& Line, const QString& FieldName)
{
    return readField(HN_Layout(), Line, FieldName);
}

QByteArray Get_HN_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(HN_Layout(), Line, FieldName);
}

QByteArray Get_HN_Field_old(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(HN_Layout_old(), Line, FieldName);
}

QString Get_SK_Field(const QString& Line, const QString& FieldName)
{
    return readField(SK_Layout(), Line, FieldName);
}

QByteArray Get_SK_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(SK_Layout(), Line, FieldName);
}

QByteArray Get_SK_Field_old(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(SK_Layout_old(), Line, FieldName);
}

QByteArray Fnd_HN_Rec(const QString& HansyokuNum)
{
    return findRunLine(Mk_HN_Path(HansyokuNum), HN_Layout().lineLen(), hnKey(), joinKey({HansyokuNum}));
}

QByteArray Fnd_SK_Rec(const QString& KettoNum)
{
    return findRunLine(Mk_SK_Path(KettoNum), SK_Layout().lineLen(), skKey(), joinKey({KettoNum}));
}

QString Get_HN_NumList(const QString& BameiEng)
{
    static const KeyFields f = fieldsOf(HN_Layout(), {"BameiEng", "HansyokuNum", "HansyokuFNum"});
    // Ten blanks match the current width of HansyokuFNum, so each sire entry takes ten bytes.
    static const QByteArray blankSire(10, ' ');
    const QByteArray name = Cnv_Uni_SJIS(BameiEng);
    QByteArray nums, sires;
    forEachLineInTree(gDataDir + QStringLiteral("HN/"), HN_Layout().lineLen(), QStringLiteral(".sdtn"),
                      [&](const char* p, qsizetype n) {
                          // The name field is trimmed before it is compared byte for byte with the
                          // converted name. The callback returns true on every line, so the walk
                          // covers every current file.
                          if (trimmedField(p, n, f[0]) == name) {
                              nums += trimmedField(p, n, f[1]);
                              const QByteArrayView sire = trimmedField(p, n, f[2]);
                              sires += sire.isEmpty() ? QByteArrayView(blankSire) : sire;
                          }
                          return true;
                      });
    // Take two matches, numbered 0000012345 and 0000067890, with sires 0000011111 and blank. The
    // result is "00000123450000067890", quoted, then a comma, then "0000011111" followed by ten
    // blanks, quoted.
    return Cnv_SJIS_Uni("\"" + nums + "\",\"" + sires + "\"");
}
