/*
 * Describes breeder and owner master lines through layouts built once on first use, and derives
 * each code's file from its first two characters. Stores check the raw key of the global record
 * and write it through writeKeyedMaster with the matching path maker. Lookups join the code into a
 * key and search that one file with findRunLine. In this file, the older BR layout and path are
 * used only by the _old functions.
 */
#include "store/breeder.h"

#include "store/master_util.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

namespace {

// Results of one year (block 1) and of the career (block 2); the counts padded one by one.
void resultBlocks(LayoutBuilder& b, const QString& stem)
{
    // Each block has four fields named from the stem and the block number, so the stem keeps the
    // breeder's fields apart from the owner's ("HonRuikei_SetYear1" against "Ruikei_SetYear1").
    for (int k = 1; k <= 2; ++k) {
        const QString n = QString::number(k);
        b.f(stem + QStringLiteral("SetYear") + n, 4).f(stem + QStringLiteral("HonSyokinTotal") + n, 10)
            .f(stem + QStringLiteral("FukaSyokin") + n, 10).parts(stem + QStringLiteral("ChakuKaisu") + n, 6, 6);
    }
}

Layout breederLayout(int recLen, int codeWidth, int nameWidth)
{
    LayoutBuilder b("BR", recLen, recLen - 2);
    // The code and the three name fields take the given widths, so the current layout (8, 72) is 2
    // + 3 × 2 = 8 bytes longer than the older one (6, 70), matching 545 against 537.
    b.f("DataKubun", 1).date("MakeDate").f("BreederCode", codeWidth).f("BreederName_Co", nameWidth)
        .f("BreederName", nameWidth).f("BreederNameKana", nameWidth).f("BreederNameEng", 168).f("Address", 20);
    resultBlocks(b, QStringLiteral("HonRuikei_"));
    return b.done();
}

// "type/type" + the first two characters of the code + extension.
QString codePath(const char* type, const QString& code, const char* ext)
{
    bool ok = true;
    // The head goes through storepath::part, and storepath::build receives its ok flag. For BR and
    // code "01234567", the path names "BR/BR01.sdtn".
    const QString head = storepath::part(code.left(2), 0, ok);
    return storepath::build(ok, QStringLiteral("%1/%1%2%3").arg(QLatin1String(type), head, QLatin1String(ext)));
}

} // namespace

const Layout& BR_Layout()
{
    static const Layout l = breederLayout(545, 8, 72);
    return l;
}

const Layout& BR_Layout_old()
{
    static const Layout l = breederLayout(537, 6, 70);
    return l;
}

const Layout& BN_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("BN", 477, 475);
        b.f("DataKubun", 1).date("MakeDate").f("BanusiCode", 6).f("BanusiName_Co", 64).f("BanusiName", 64)
            .f("BanusiNameKana", 50).f("BanusiNameEng", 100).f("Fukusyoku", 60);
        resultBlocks(b, QStringLiteral("Ruikei_"));
        return b.done();
    }();
    return l;
}

namespace {
const KeyFields& brKey()
{
    static const KeyFields k = fieldsOf(BR_Layout(), {"BreederCode"});
    return k;
}
const KeyFields& bnKey()
{
    static const KeyFields k = fieldsOf(BN_Layout(), {"BanusiCode"});
    return k;
}
} // namespace

QString Mk_BR_Path(const QString& BreederCode)
{
    return codePath("BR", BreederCode, ".sdtn");
}

QString Mk_BR_Path_old(const QString& BreederCode)
{
    return codePath("BR", BreederCode, ".sdt");
}

QString Mk_BN_Path(const QString& BanusiCode)
{
    return codePath("BN", BanusiCode, ".sdt");
}

// Breeder and owner codes are digits (8 or 6, 6); a shorter code padded with blanks is taken
// trimmed, as the paths take a code's first two characters.
WriteResult BreMasADD()
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(BR_Layout()).number("BreederCode");
    return writeKeyedMaster(BR_Layout(), gBRRec.Data, brKey(), rawKey, Mk_BR_Path);
}

WriteResult BreMasADD_old()
{
    // The key is built from the older layout, whose BreederCode is 6 bytes wide, not 8 as in
    // brKey.
    static const KeyFields key = fieldsOf(BR_Layout_old(), {"BreederCode"});
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(BR_Layout_old()).number("BreederCode");
    return writeKeyedMaster(BR_Layout_old(), gBROldRec.Data, key, rawKey, Mk_BR_Path_old);
}

WriteResult BnuMasADD()
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(BN_Layout()).number("BanusiCode");
    return writeKeyedMaster(BN_Layout(), gBNRec.Data, bnKey(), rawKey, Mk_BN_Path);
}

QString Get_BR_Field(const QString& Line, const QString& FieldName)
{
    return readField(BR_Layout(), Line, FieldName);
}

QByteArray Get_BR_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(BR_Layout(), Line, FieldName);
}

QByteArray Get_BR_Field_old(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(BR_Layout_old(), Line, FieldName);
}

QString Get_BN_Field(const QString& Line, const QString& FieldName)
{
    return readField(BN_Layout(), Line, FieldName);
}

QByteArray Get_BN_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(BN_Layout(), Line, FieldName);
}

QByteArray Fnd_BR_Rec(const QString& BreederCode)
{
    // The path comes from the current maker, so only a ".sdtn" file is searched, for the line
    // whose key fields equal the joined code.
    return findRunLine(Mk_BR_Path(BreederCode), BR_Layout().lineLen(), brKey(), joinKey({BreederCode}));
}

QByteArray Fnd_BN_Rec(const QString& BanusiCode)
{
    return findRunLine(Mk_BN_Path(BanusiCode), BN_Layout().lineLen(), bnKey(), joinKey({BanusiCode}));
}
