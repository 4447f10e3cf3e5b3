#pragma once
// The header of the horse window: who the horse is, as the label texts and flags the window shows.
// In the race modes the owner, trainer, sex, age and prize money are those at the opening race; in
// "結果" mode they are current. A horse without a UM line is described from its latest runner line
// and its offspring line.
#include <QDate>
#include <QImage>
#include <QString>

class TJVLink;
struct UmaOpening;

struct UmaProfile {
    bool hasUM = false;       // the horse has a UM line (the re-fetch button needs one)
    bool unnamedFoal = false; // the name starts with "(": no prize money and no statistics
    QString recordName;       // the name the records give
    QString BanusiCode;       // the owner whose silks are shown
    // Label texts.
    QString lbl_Uname_EN;
    QString lbl_seirei;
    QString lbl_color;
    QString lbl_stable;
    QString lbl_toroku;
    QString lbl_Banushi;
    QString lbl_Farm;
    QString lbl_Titi;
    QString lbl_Haha;
    QString lbl_Hati;
    QString lbl_BYear;
    QString lbl_BMonth;
    QString lbl_BDay;
    QString lbl_HiraShu; // earning prize, units of 10,000 yen
    QString lbl_HiraHon; // total prize
    bool lbl_yutitleVisible = false;
    QString lbl_Yurai;
    QString lbl_Sale;
};

// The profile of the opened horse. `today` gives the reference year outside the race modes.
UmaProfile Dsp_Uma_Profile(const UmaOpening& o, const QDate& today);

// The breeder name of a breeder code: BreederName of the first line of the code's BR file whose
// BreederCode equals it; empty when the file or the line is missing.
QString Get_Breeder_Name(const QString& BreederCode);
// The English name without what follows its first "(", trimmed.
QString Cut_Bamei_Eng(const QString& BameiEng);

// An owner code of digits above 0: the only codes whose silks file is loaded, fetched or deleted.
bool Is_Fuku_Code(const QString& BanusiCode);

// The silks area after the profile: the picture to show (null for none) and whether the re-fetch
// button shows.
struct UmaFuku {
    QImage picture;
    bool rewriteVisible = true;
};
// jvLinkVer: the JV-Link version as a number; allTmUpd: fetch a missing picture while opening.
UmaFuku Get_Uma_Fuku(TJVLink& jv, int jvLinkVer, bool allTmUpd, const QString& BanusiCode, bool hasUM);
// The re-fetch button for an owner code: null when the picture stays as it is, else the new
// picture. JV-Link draws the picture anew; when it answers -1 the picture it left is shown and its
// file deleted, so that the next opening tries again.
QImage Fuku_Rewrite(TJVLink& jv, const QString& BanusiCode);
