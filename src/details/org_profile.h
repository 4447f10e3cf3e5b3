#pragma once
// The breeder and owner windows' profile as texts: names, address, data date and the two
// statistics rows (this year's and the whole record's counts, rates and prize), and the owner's
// silks picture with its hint and re-fetch button.
#include <QByteArray>
#include <QImage>
#include <QString>

class TJVLink;

// One statistics row: the caption, 1st, 2nd, 3rd, 4th and below, runs, the three rates, the
// prize in units of 10,000 yen and the prize per run.
struct OrgStatRow {
    QString caption;
    QString c1, c2, c3, c4, n;
    QString sho, ren, fku;
    QString kin, kin1;
};

// The prize in units of 10,000 yen of two prize fields in units of 100 yen: each divided in
// single precision and rounded half away from zero, then added; a field that is no number is 0.
int Calc_Org_Prize(const QString& HonSyokinTotal, const QString& FukaSyokin);
// The prize per run with one decimal, "-.-" without runs.
QString Fmt_Org_PrizePerRun(int Prize, int Runs);

OrgStatRow Mk_Org_StatRow(const QString& Caption, const QString& ChakuKaisu, const QString& HonSyokinTotal,
                          const QString& FukaSyokin);

struct OrgProfile {
    QString nameCo, kana, eng, address; // address: breeder only
    QString makeDate;                   // yyyy/mm/dd ("//" without a record)
    QString fukusyoku;                  // owner only
    OrgStatRow hon, rui;                // "yyyy年：" and "通算："
};

// From the stored line (empty: no record).
OrgProfile Fill_BR_Profile(const QByteArray& BrLine);
OrgProfile Fill_BN_Profile(const QByteArray& BnLine);

// The owner window's silks picture: the picture (null for none), the picture's hint and whether
// "再取得" is enabled; changed is false when a re-fetch leaves everything as it was.
struct BnFuku {
    QImage picture;
    QString hint;
    bool rewriteEnabled = true;
    bool changed = true;
};
// At opening: nothing below JV-Link version 230; a stored file is shown; otherwise JV-Link draws
// it (only for an owner code of digits above 0; any other code counts as a picture that cannot
// be made).
BnFuku Get_BN_Fuku(TJVLink& jv, int JVLinkVer, const QString& BanusiCode, const QString& Fukusyoku);
// "再取得": JV-Link draws the picture anew whatever the version; on -1 the picture it left is
// shown and its file deleted, so that the next opening asks again.
BnFuku Rewrite_BN_Fuku(TJVLink& jv, const QString& BanusiCode);
