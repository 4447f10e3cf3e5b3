/*
 * Turns breeder and owner master lines into profile texts and fetches the owner's silks picture.
 * Both masters go through fillOrg with their own reader, name prefix and result-set stem. Each
 * statistics row combines the counts parsed by Get_Chaku_Stat with a prize built from two fields
 * in units of 100 yen. At opening the silks functions prefer a stored file and otherwise ask
 * JV-Link to draw the picture; a re-fetch always asks, and when drawing fails it shows the stored
 * file and then deletes it.
 */
#include "details/org_profile.h"

#include "details/chaku_stat.h"
#include "details/uma_profile.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "racecard/card_silks.h"
#include "store/aux_paths.h"
#include "store/breeder.h"
#include "store/text_helpers.h"

#include <QFile>

namespace {

const QString kNoPicture = QStringLiteral("<画像を作成できません>");

QString yyyymmdd(const QString& d)
{
    return d.mid(0, 4) + u'/' + d.mid(4, 2) + u'/' + d.mid(6, 2);
}

} // namespace

int Calc_Org_Prize(const QString& HonSyokinTotal, const QString& FukaSyokin)
{
    // Example: 1234567 hundreds of yen is 12345.67, rounded to 12346; the added prize is rounded
    // the same way before the two are summed.
    const float total = float(numfmt::strToInt64Def(HonSyokinTotal.trimmed(), 0)) / 100.0f;
    const float added = float(numfmt::strToInt64Def(FukaSyokin.trimmed(), 0)) / 100.0f;
    return Rnd_Float(total) + Rnd_Float(added);
}

QString Fmt_Org_PrizePerRun(int Prize, int Runs)
{
    // Example: a prize of 12346 over 10 runs shows 1234.6; zero or negative runs give the dash
    // text.
    return Runs < 1 ? QStringLiteral("-.-") : numfmt::formatFixedPrec(double(Prize) / Runs, 7, 1);
}

OrgStatRow Mk_Org_StatRow(const QString& Caption, const QString& ChakuKaisu, const QString& HonSyokinTotal,
                          const QString& FukaSyokin)
{
    const CHAKU_STAT_REC s = Get_Chaku_Stat(ChakuKaisu);
    const int prize = Calc_Org_Prize(HonSyokinTotal, FukaSyokin);
    OrgStatRow r;
    r.caption = Caption;
    r.c1 = QString::number(s.Chaku1);
    r.c2 = QString::number(s.Chaku2);
    r.c3 = QString::number(s.Chaku3);
    r.c4 = QString::number(s.ChakuGai);
    r.n = QString::number(s.Total);
    r.sho = Fmt_Chaku_Rate(s, s.Rate1);
    r.ren = Fmt_Chaku_Rate(s, s.Rate2);
    r.fku = Fmt_Chaku_Rate(s, s.Rate3);
    r.kin = QString::number(prize);
    r.kin1 = Fmt_Org_PrizePerRun(prize, s.Total);
    return r;
}

namespace {

// The fields both masters name alike: who ("Breeder", "Banusi") + "Name_Co" ..., and the two
// result sets under their stem ("HonRuikei_", "Ruikei_").
OrgProfile fillOrg(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const char* who,
                   const char* stem)
{
    const auto f = [&](const QString& name) { return lineField(line, get, name); };
    // Builds set field names such as stem + "SetYear" + "1". Set 1 carries its own year for the
    // caption; set 2 is the whole record.
    const auto set = [&](const char* name, int k) { return QLatin1String(stem) + QLatin1String(name) + QString::number(k); };
    // Count fields as stored: trimming would move their six counts when the first is blank.
    OrgProfile p;
    p.nameCo = f(QLatin1String(who) + QStringLiteral("Name_Co"));
    p.kana = f(QLatin1String(who) + QStringLiteral("NameKana"));
    p.eng = f(QLatin1String(who) + QStringLiteral("NameEng"));
    p.makeDate = yyyymmdd(f(QStringLiteral("MakeDate")));
    p.hon = Mk_Org_StatRow(f(set("SetYear", 1)) + QStringLiteral("年："), Cnv_SJIS_Uni(get(line, set("ChakuKaisu", 1))),
                           f(set("HonSyokinTotal", 1)), f(set("FukaSyokin", 1)));
    p.rui = Mk_Org_StatRow(QStringLiteral("通算："), Cnv_SJIS_Uni(get(line, set("ChakuKaisu", 2))),
                           f(set("HonSyokinTotal", 2)), f(set("FukaSyokin", 2)));
    return p;
}

} // namespace

OrgProfile Fill_BR_Profile(const QByteArray& BrLine)
{
    OrgProfile p = fillOrg(BrLine, Get_BR_FieldA, "Breeder", "HonRuikei_");
    p.address = lineField(BrLine, Get_BR_FieldA, "Address");
    return p;
}

OrgProfile Fill_BN_Profile(const QByteArray& BnLine)
{
    OrgProfile p = fillOrg(BnLine, Get_BN_FieldA, "Banusi", "Ruikei_");
    p.fukusyoku = lineField(BnLine, Get_BN_FieldA, "Fukusyoku");
    return p;
}

BnFuku Get_BN_Fuku(TJVLink& jv, int JVLinkVer, const QString& BanusiCode, const QString& Fukusyoku)
{
    BnFuku f;
    // Below the version everything stays at its defaults: no picture, empty hint, re-fetch
    // enabled.
    if (JVLinkVer < 230)
        return f;
    const bool code = Is_Fuku_Code(BanusiCode);
    const QString path = code ? Mk_FK_Path(BanusiCode) : QString();
    if (code && QFile::exists(path)) {
        f.picture.load(path);
        f.hint = Fukusyoku;
        return f;
    }
    QByteArray drawn;
    // A code that is not digits above 0 takes the -1 branch without calling JV-Link. Any other
    // failing answer leaves the picture null, the hint empty and re-fetch enabled.
    const int rc = code ? Fetch_Fuku_File(jv, Fukusyoku, path, &drawn) : -1;
    if (rc == 0) {
        f.picture.loadFromData(drawn);
        f.hint = Fukusyoku;
    } else if (rc == -1) {
        f.hint = Fukusyoku + kNoPicture;
        f.rewriteEnabled = false;
    }
    return f;
}

BnFuku Rewrite_BN_Fuku(TJVLink& jv, const QString& BanusiCode)
{
    BnFuku f;
    const QString code = BanusiCode.trimmed();
    if (!Is_Fuku_Code(code)) {
        f.changed = false;
        return f;
    }
    const QString fukusyoku = lineField(Fnd_BN_Rec(code), Get_BN_FieldA, "Fukusyoku");
    const QString path = Mk_FK_Path(code);
    QByteArray drawn;
    const int rc = Fetch_Fuku_File(jv, fukusyoku, path, &drawn);
    if (rc == 0) {
        f.picture.loadFromData(drawn);
        f.hint = fukusyoku;
    } else if (rc == -1) {
        // The old file is loaded before it is removed, so the returned picture still shows what it
        // held.
        if (QFile::exists(path)) {
            f.picture.load(path);
            Remove_Fuku_File(path);
        }
        f.hint = fukusyoku + kNoPicture;
        f.rewriteEnabled = false;
    } else {
        // Any other answer returns changed as false, so the window stays as it is.
        f.changed = false;
    }
    return f;
}
