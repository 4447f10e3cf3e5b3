/*
 * Gathers what the horse window shows about one horse, and its owner's silks. Dsp_Uma_Profile
 * reads the horse's master line when there is one, and in race modes prefers the runner line of
 * that race. Without a master line, it builds the profile from the latest run, the offspring line
 * and the breeding lines. It returns the label texts and the owner code. Get_Uma_Fuku uses that
 * code and the hasUM flag to load a cached or fetched silks picture, and Fuku_Rewrite fetches the
 * picture again on request.
 */
#include "details/uma_profile.h"

#include "details/uma_opening.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "racecard/card_silks.h"
#include "store/aux_paths.h"
#include "store/breeder.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/horseindex.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/person.h"
#include "store/placing.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QFile>

namespace {

// A code that is no number or 0.
bool noCode(const QString& code)
{
    return numfmt::strToInt64Def(code, 0) == 0;
}

// Prize sums in units of 100 yen as units of 10,000 yen, rounded.
QString prizeText(const QString& hundreds)
{
    // Example: "123456" is 1234.56 and shows as 1235; a text that is no number shows as 0.
    return numfmt::formatFixed(double(numfmt::strToInt64Def(hundreds, 0)) / 100.0, 0);
}

// A month or day as a number without leading zeros; a text that is no number as it stands.
QString plainNumber(const QString& s)
{
    int n = 0;
    // Example: "05" gives "5", while "--" stays "--".
    return numfmt::tryParseInt(s, n) ? QString::number(n) : s;
}

// The sex text followed by the age in the reference year, or by "--" without a birth year.
QString sexAge(const QString& SexCD, int refYear, const QString& birthYear)
{
    const int born = numfmt::strToIntDef(birthYear, 0);
    // Example: a birth year of 2020 with reference year 2024 gives the sex text followed by 4.
    return Cnv_SexCD_Name(SexCD) + (born > 0 ? QString::number(refYear - born) : QStringLiteral("--"));
}

} // namespace

QString Get_Breeder_Name(const QString& BreederCode)
{
    const StoreFileView file(Mk_BR_Path(BreederCode));
    const QByteArray code = Cnv_Uni_SJIS(BreederCode);
    QString name;
    forEachLine(file.data(), file.size(), 0, [&](const char* p, qsizetype n) {
        const QByteArray line = QByteArray::fromRawData(p, n);
        // Codes are compared as trimmed Shift-JIS bytes. The first matching line ends the walk,
        // and with no match the name stays empty.
        if (Trm_Ansi_Both(Get_BR_FieldA(line, QStringLiteral("BreederCode"))) != code)
            return true;
        name = lineField(line, Get_BR_FieldA, "BreederName");
        return false;
    });
    return name;
}

QString Cut_Bamei_Eng(const QString& BameiEng)
{
    // Example: "Some Name (USA)" gives "Some Name"; a name without '(' is kept as it is.
    const qsizetype p = BameiEng.indexOf(u'(');
    return p < 0 ? BameiEng : BameiEng.left(p).trimmed();
}

bool Is_Fuku_Code(const QString& BanusiCode)
{
    if (BanusiCode.isEmpty())
        return false;
    // Only ASCII digits pass, and the value must be above 0: "", "000" and "12a" all fail.
    for (QChar c : BanusiCode)
        if (c < u'0' || c > u'9')
            return false;
    return numfmt::strToInt64Def(BanusiCode, 0) > 0;
}

UmaProfile Dsp_Uma_Profile(const UmaOpening& o, const QDate& today)
{
    UmaProfile p;
    // A name starting with "(" marks a foal without a registered name.
    p.unnamedFoal = Cpy_SJIS_Str(o.Bamei, 1, 1) == u"(";

    QString name, eng, birth, SexCD, KeiroCD, sire, dam, damSire, DelKubun, TozaiCD, owner, breeder, area;
    QString ChokyosiCode, trainer, centre, sexAgeText, shu, hon;
    const QByteArray um = Fnd_UM_Rec(o.KettoNum);
    p.hasUM = !um.trimmed().isEmpty();
    if (p.hasUM) {
        const auto U = [&](const char* f) { return lineField(um, Get_UM_FieldA, f); };
        name = U("Bamei");
        eng = Cut_Bamei_Eng(U("BameiEng"));
        birth = U("BirthDate");
        KeiroCD = U("KeiroCD");
        sire = U("Ketto3InfoBamei1");
        dam = U("Ketto3InfoBamei2");
        damSire = U("Ketto3InfoBamei5");
        DelKubun = U("DelKubun");
        breeder = U("BreederName");
        area = U("SanchiName");
        // Outside the race modes, the age is counted in the current year, and every owner, trainer
        // and prize value comes from the master line.
        int refYear = today.year();
        if (!o.raceMode()) {
            SexCD = U("SexCD");
            TozaiCD = U("TozaiCD");
            owner = U("BanusiName");
            ChokyosiCode = U("ChokyosiCode");
            p.BanusiCode = U("BanusiCode");
            shu = U("RuikeiSyutokuHeichi");
            hon = U("RuikeiHonsyoHeiti");
        } else {
            const QString Year = o.RaceDate.left(4);
            const QString MonthDay = o.RaceDate.mid(4, 4);
            // In race modes the age is counted in the race year, and the prize sums come from that
            // race's CK line when it exists.
            refYear = numfmt::strToIntDef(Year, 0);
            const QByteArray ck = Fnd_CK_Rec(Year, MonthDay, o.JyoCD, o.RaceNum, o.KettoNum);
            const bool hasCK = !ck.trimmed().isEmpty();
            shu = hasCK ? lineField(ck, Get_CK_FieldA, "RuikeiSyutokuHeichi") : U("RuikeiSyutokuHeichi");
            hon = hasCK ? lineField(ck, Get_CK_FieldA, "RuikeiHonsyoHeiti") : U("RuikeiHonsyoHeiti");
            const QByteArray se = Fnd_SE_RecByJyoKetto(Year, MonthDay, o.JyoCD, o.KettoNum);
            if (!se.trimmed().isEmpty()) {
                const auto S = [&](const char* f) { return lineField(se, Get_SE_FieldA, f); };
                SexCD = S("SexCD");
                TozaiCD = S("TozaiCD");
                owner = S("BanusiName");
                ChokyosiCode = S("ChokyosiCode");
                p.BanusiCode = S("BanusiCode");
                // A zero trainer code in the runner line falls back to the master's trainer
                // together with its TozaiCD, so the stable and its centre come from one line.
                if (noCode(ChokyosiCode)) {
                    ChokyosiCode = U("ChokyosiCode");
                    TozaiCD = U("TozaiCD");
                }
                if (noCode(p.BanusiCode))
                    p.BanusiCode = U("BanusiCode");
            } else {
                owner = U("BanusiName");
                p.BanusiCode = U("BanusiCode");
                SexCD = o.SexCD;
                // Without a runner line, the sex comes from the opener and the trainer from the
                // opener unless it is empty. The centre then comes from that trainer's master
                // line.
                ChokyosiCode = o.ChokyosiCode.isEmpty() ? U("ChokyosiCode") : o.ChokyosiCode;
                TozaiCD = lineField(Fnd_CH_Rec(ChokyosiCode), Get_CH_FieldA, "TozaiCD");
            }
        }
        trainer = lineField(Fnd_CH_Rec(ChokyosiCode), Get_CH_FieldA, "ChokyosiName");
        sexAgeText = sexAge(SexCD, refYear, birth.left(4));
        p.lbl_HiraShu = prizeText(shu);
        p.lbl_HiraHon = prizeText(hon);
        centre = Cnv_TozaiCD_Name(TozaiCD);
        // A DelKubun other than "0" gives 抹消 only with one of the two named centres; otherwise
        // lbl_toroku is not set.
        if (DelKubun == u"0")
            p.lbl_toroku = QStringLiteral("現役");
        else if (centre == u"美浦" || centre == u"栗東")
            p.lbl_toroku = QStringLiteral("抹消");
    } else {
        // Known from race results only: the latest run, the offspring line and the breeding lines.
        const QString runs = Get_URDidx(o.KettoNum);
        // The run index's first ten characters are split into year, month-day and a two-character
        // part to find the latest runner line.
        const QByteArray se = Fnd_SE_RecByDayKetto(runs.left(4), runs.mid(4, 4), runs.mid(8, 2), o.KettoNum);
        const auto S = [&](const char* f) { return lineField(se, Get_SE_FieldA, f); };
        name = S("Bamei");
        SexCD = S("SexCD");
        KeiroCD = S("KeiroCD");
        const QString shortName = S("ChokyosiRyakusyo");
        owner = S("BanusiName");
        ChokyosiCode = S("ChokyosiCode");
        p.BanusiCode = S("BanusiCode");
        // The trainer is looked up by the runner line's short name; without a match, the short
        // name itself is shown.
        const QByteArray ch = Fnd_CH_RecByName(shortName);
        trainer = lineField(ch, Get_CH_FieldA, "ChokyosiName");
        if (trainer.isEmpty())
            trainer = shortName;
        TozaiCD = lineField(ch, Get_CH_FieldA, "TozaiCD");
        centre = Cnv_TozaiCD_Name(TozaiCD);
        if (centre.isEmpty())
            centre = QStringLiteral("----");
        if (name.isEmpty())
            name = o.Bamei;
        const QByteArray sk = Fnd_SK_Rec(o.KettoNum);
        const auto K = [&](const char* f) { return lineField(sk, Get_SK_FieldA, f); };
        if (SexCD.isEmpty())
            SexCD = K("SexCD");
        if (KeiroCD.isEmpty())
            KeiroCD = K("KeiroCD");
        const auto hnName = [](const QString& num) { return lineField(Fnd_HN_Rec(num), Get_HN_FieldA, "Bamei"); };
        sire = hnName(K("HansyokuNum1"));
        dam = hnName(K("HansyokuNum2"));
        damSire = hnName(K("HansyokuNum5"));
        breeder = Get_Breeder_Name(K("BreederCode"));
        area = K("SanchiName");
        birth = K("BirthDate");
        // Outside the race modes, the birth year is the first four characters of the horse key.
        sexAgeText = o.raceMode() ? o.SexBarei : sexAge(SexCD, today.year(), o.KettoNum.left(4));
        p.lbl_toroku = QStringLiteral("----");
        // Texts that are blank after trimming are shown as dashes.
        for (QString* s : {&sire, &dam, &damSire, &breeder, &area})
            if (Trm_SJIS_Both(*s).isEmpty())
                *s = QStringLiteral("--------");
        p.lbl_HiraShu = p.lbl_HiraHon = QStringLiteral("----");
    }
    p.recordName = name;

    const QString origin = lineField(Fnd_HY_Rec(o.KettoNum), Get_HY_FieldA, "Origin");
    // The English name and the name origin show only when the record name equals the opener's
    // trimmed name, so a horse opened under another name shows neither.
    const bool sameName = name == o.Bamei.trimmed();
    p.lbl_Uname_EN = sameName ? eng : QString();
    p.lbl_seirei = sexAgeText;
    p.lbl_color = Cnv_KeiroCD_Name(KeiroCD);
    p.lbl_stable = trainer.isEmpty() ? QStringLiteral("厩舎：")
                                     : QStringLiteral("厩舎：") + trainer + u'(' + centre + u')';
    p.lbl_Banushi = QStringLiteral("馬主：") + owner;
    p.lbl_Farm = QStringLiteral("生産者：") + breeder + u'(' + area + u')';
    p.lbl_Titi = QStringLiteral("父：") + sire;
    p.lbl_Haha = QStringLiteral("母：") + dam;
    p.lbl_Hati = QStringLiteral("母父：") + damSire;
    p.lbl_BYear = birth.left(4);
    // Leading zeros are dropped: a BirthDate month of 03 and day of 07 show as 3 and 7.
    p.lbl_BMonth = plainNumber(birth.mid(4, 2));
    p.lbl_BDay = plainNumber(birth.mid(6, 2));
    p.lbl_yutitleVisible = !origin.isEmpty() && sameName;
    p.lbl_Yurai = p.lbl_yutitleVisible ? QStringLiteral("→ ") + origin : QString();
    p.lbl_Sale = Get_HS_SaleText(o.KettoNum).trimmed();
    return p;
}

UmaFuku Get_Uma_Fuku(TJVLink& jv, int jvLinkVer, bool allTmUpd, const QString& BanusiCode, bool hasUM)
{
    UmaFuku f;
    // Below that version no silks are loaded and rewriteVisible is false.
    if (jvLinkVer < 230) {
        f.rewriteVisible = false;
        return f;
    }
    const bool code = Is_Fuku_Code(BanusiCode);
    const QString path = code ? Mk_FK_Path(BanusiCode) : QString();
    // A cached file for the code is used first; only without it, and with allTmUpd, is the picture
    // fetched.
    if (code && QFile::exists(path)) {
        f.picture.load(path);
    } else if (allTmUpd) {
        QByteArray drawn;
        // An owner code that fails Is_Fuku_Code skips the fetch and counts as result -1, which
        // sets rewriteVisible to false. Any other nonzero result leaves the picture empty and
        // rewriteVisible unchanged.
        const int rc = code ? Fetch_Fuku_File(jv, lineField(Fnd_BN_Rec(BanusiCode), Get_BN_FieldA, "Fukusyoku"), path, &drawn) : -1;
        if (rc == 0)
            f.picture.loadFromData(drawn);
        else if (rc == -1)
            f.rewriteVisible = false;
    }
    // A horse without a master line never offers the rewrite, whatever the fetch gave.
    if (!hasUM)
        f.rewriteVisible = false;
    return f;
}

QImage Fuku_Rewrite(TJVLink& jv, const QString& BanusiCode)
{
    QImage picture;
    if (!Is_Fuku_Code(BanusiCode))
        return picture;
    const QString path = Mk_FK_Path(BanusiCode);
    QByteArray drawn;
    // The fetch runs even when a cached file exists.
    const int rc = Fetch_Fuku_File(jv, lineField(Fnd_BN_Rec(BanusiCode), Get_BN_FieldA, "Fukusyoku"), path, &drawn);
    if (rc == 0) {
        picture.loadFromData(drawn);
    } else if (rc == -1 && QFile::exists(path)) {
        picture.load(path);
        Remove_Fuku_File(path);
    }
    return picture;
}
