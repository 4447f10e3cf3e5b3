#include "details/org_profile.h"

#include "details/chaku_stat.h"
#include "details/uma_profile.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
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

// A count field as stored: trimming would move its six counts when the first is blank.
QString counts(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const char* name)
{
    return Cnv_SJIS_Uni(get(line, QLatin1String(name)));
}

} // namespace

int Calc_Org_Prize(const QString& HonSyokinTotal, const QString& FukaSyokin)
{
    const float total = float(numfmt::strToInt64Def(HonSyokinTotal.trimmed(), 0)) / 100.0f;
    const float added = float(numfmt::strToInt64Def(FukaSyokin.trimmed(), 0)) / 100.0f;
    return Rnd_Float(total) + Rnd_Float(added);
}

QString Fmt_Org_PrizePerRun(int Prize, int Runs)
{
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

OrgProfile Fill_BR_Profile(const QByteArray& BrLine)
{
    const auto f = [&](const char* name) { return lineField(BrLine, Get_BR_FieldA, name); };
    OrgProfile p;
    p.nameCo = f("BreederName_Co");
    p.kana = f("BreederNameKana");
    p.eng = f("BreederNameEng");
    p.address = f("Address");
    p.makeDate = yyyymmdd(f("MakeDate"));
    p.hon = Mk_Org_StatRow(f("HonRuikei_SetYear1") + QStringLiteral("年："),
                           counts(BrLine, Get_BR_FieldA, "HonRuikei_ChakuKaisu1"), f("HonRuikei_HonSyokinTotal1"),
                           f("HonRuikei_FukaSyokin1"));
    p.rui = Mk_Org_StatRow(QStringLiteral("通算："), counts(BrLine, Get_BR_FieldA, "HonRuikei_ChakuKaisu2"),
                           f("HonRuikei_HonSyokinTotal2"), f("HonRuikei_FukaSyokin2"));
    return p;
}

OrgProfile Fill_BN_Profile(const QByteArray& BnLine)
{
    const auto f = [&](const char* name) { return lineField(BnLine, Get_BN_FieldA, name); };
    OrgProfile p;
    p.nameCo = f("BanusiName_Co");
    p.kana = f("BanusiNameKana");
    p.eng = f("BanusiNameEng");
    p.fukusyoku = f("Fukusyoku");
    p.makeDate = yyyymmdd(f("MakeDate"));
    p.hon = Mk_Org_StatRow(f("Ruikei_SetYear1") + QStringLiteral("年："), counts(BnLine, Get_BN_FieldA, "Ruikei_ChakuKaisu1"),
                           f("Ruikei_HonSyokinTotal1"), f("Ruikei_FukaSyokin1"));
    p.rui = Mk_Org_StatRow(QStringLiteral("通算："), counts(BnLine, Get_BN_FieldA, "Ruikei_ChakuKaisu2"),
                           f("Ruikei_HonSyokinTotal2"), f("Ruikei_FukaSyokin2"));
    return p;
}

BnFuku Get_BN_Fuku(TJVLink& jv, int JVLinkVer, const QString& BanusiCode, const QString& Fukusyoku)
{
    BnFuku f;
    if (JVLinkVer < 230)
        return f;
    const bool code = Is_Fuku_Code(BanusiCode);
    const QString path = code ? Mk_FK_Path(BanusiCode) : QString();
    if (code && QFile::exists(path)) {
        f.picture.load(path);
        f.hint = Fukusyoku;
        return f;
    }
    const int rc = code ? jv.JVFukuFile(Fukusyoku, path) : -1;
    if (rc == 0) {
        f.picture.load(path);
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
    const int rc = jv.JVFukuFile(fukusyoku, path);
    if (rc == 0) {
        f.picture.load(path);
        f.hint = fukusyoku;
    } else if (rc == -1) {
        if (QFile::exists(path)) {
            f.picture.load(path);
            QFile::remove(path);
        }
        f.hint = fukusyoku + kNoPicture;
        f.rewriteEnabled = false;
    } else {
        f.changed = false;
    }
    return f;
}
