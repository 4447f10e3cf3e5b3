/*
 * Builds the breeder and owner windows from one base. The base lays out the names, the data date,
 * two ten-column statistics rows and the horse-list panel, and the breeder switch picks the texts,
 * label names and stop flag. Each derived constructor adds its own controls, enters the window
 * menu, looks up the record by the hand-over code and shows it through showProfile. showProfile
 * keeps a copy in m_profile for later reads. The owner window also shows the silks picture through
 * frTop's JVLink1 and can fetch it again on request.
 */
#include "details/frorgdata.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "details/uma_list_panel.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "racecard/opening.h"
#include "store/breeder.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TfrBrData* frBrData = nullptr;
TfrBnData* frBnData = nullptr;
char gBrCancel = 0;
char gBnCancel = 0;

namespace {

// The suffixes and captions pair by index with the ten statistics columns and with the ten texts
// that showProfile lists.
const char* const kStatSuffix[10] = {"1", "2", "3", "4", "N", "Sho", "Ren", "Fku", "Kin", "1Kin"};
const char* const kStatCaption[10] = {"[１着]", "[２着]", "[３着]", "[４着以下]", "[ﾚｰｽ数]",
                                      "[勝率]", "[連対率]", "[複勝率]", "[賞金(万)]", "[1走賞金]"};

} // namespace

TOrgDataForm::TOrgDataForm(QWidget* owner, bool breeder)
    : TDetailForm(owner, breeder ? QStringLiteral("frBrData") : QStringLiteral("frBnData"))
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* client = new QWidget(this);
    setWidget(client);

    numberWindow();
    resize(700, 548);
    // Reads the opener's position from gOpnFrmTop and gOpnFrmLeft and moves it 25 down and 25
    // right.
    placeBesideOpener(25, 25);
    setWindowTitle((breeder ? QStringLiteral("生産者データ - ") : QStringLiteral("馬主データ - ")) +
                   (breeder ? gOpnBreederName : gOpnBanusiName));

    const QString stem = breeder ? QStringLiteral("lbl_Br") : QStringLiteral("lbl_Bn");
    placeLabel(client, QStringLiteral("Label1"), breeder ? QStringLiteral("生産者名：") : QStringLiteral("馬主名："), 8, 8);
    lbl_Name_Co = placeLabel(client, stem + QStringLiteral("Name_Co"), QString(), 80, 8, 400);
    QFont bold = font;
    bold.setBold(true);
    lbl_Name_Co->setFont(bold);
    placeLabel(client, QStringLiteral("Label2"), QStringLiteral("カナ："), 8, 28);
    lbl_Name_Kana = placeLabel(client, stem + QStringLiteral("Name_Kana"), QString(), 80, 28, 400);
    placeLabel(client, QStringLiteral("Label3"), QStringLiteral("欧字："), 8, 48);
    lbl_Name_Eng = placeLabel(client, stem + QStringLiteral("Name_Eng"), QString(), 80, 48, 500);
    placeLabel(client, QStringLiteral("Label4"), QStringLiteral("データ作成日"), 500, 28);
    lbl_MkDate = placeLabel(client, QStringLiteral("lbl_MkDate"), QString(), 580, 28, 80);
    // The code label starts with the hand-over code. Later operations read it back from here, not
    // from the global, which the next opener may overwrite.
    lbl_Code = placeLabel(client, stem + QStringLiteral("Code"), breeder ? gOpnBreederCode : gOpnBanusiCode, 565, 0, 56);

    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");
    btnClose->setGeometry(624, 0, 57, 17);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    placeLabel(client, QStringLiteral("Label5"), QStringLiteral("成績"), 8, 92);
    lbl_HonCap = placeLabel(client, QStringLiteral("lbl_HonCap"), QString(), 8, 130, 70);
    lbl_RuiCap = placeLabel(client, QStringLiteral("lbl_RuiCap"), QStringLiteral("通算："), 8, 150, 70);
    // Column i sits at left 80 + 60·i. For example, column 9 (1Kin) is at 620. The values are 56
    // wide, which leaves a 4-pixel gap before the next column.
    for (int i = 0; i < 10; ++i) {
        const int left = 80 + i * 60;
        placeLabel(client, QStringLiteral("Label%1").arg(10 + i), QString::fromUtf8(kStatCaption[i]), left, 110, 60);
        lbl_Hon[i] = placeLabel(client, QStringLiteral("lbl_Hon") + QLatin1String(kStatSuffix[i]), QString(), left, 130, 56);
        lbl_Rui[i] = placeLabel(client, QStringLiteral("lbl_Rui") + QLatin1String(kStatSuffix[i]), QString(), left, 150, 56);
        lbl_Hon[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_Rui[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // No close byte is passed, unlike the person windows; the stop flag still depends on which
    // kind of window this is.
    umaList = new TUmaListPanel(this, breeder ? UmaListOwner::Breeder : UmaListOwner::Banusi, lbl_Code,
                                breeder ? &gBrCancel : &gBnCancel, nullptr, client,
                                breeder ? QStringLiteral("生産馬一覧") : QStringLiteral("持ち馬一覧"));
    // The close button is the panel's only run control.
    umaList->setRunControls({btnClose});
    emptyOnClose({umaList->stgUmaList});
    // A horse-list fill locks every other window, so closing this one enables them all again.
    setUnlockOnClose(true);
}

void TOrgDataForm::showProfile(const OrgProfile& p)
{
    m_profile = p;
    lbl_Name_Co->setText(p.nameCo);
    lbl_Name_Kana->setText(p.kana);
    lbl_Name_Eng->setText(p.eng);
    lbl_MkDate->setText(p.makeDate);
    lbl_HonCap->setText(p.hon.caption);
    lbl_RuiCap->setText(p.rui.caption);
    // One loop serves both rows: each pair ties a label array to its statistics row. The texts are
    // listed in kStatSuffix order, so text i lands under caption i.
    for (const auto& [labels, row] : {std::pair{lbl_Hon, &p.hon}, {lbl_Rui, &p.rui}}) {
        const QString texts[10] = {row->c1,  row->c2,  row->c3,  row->c4,  row->n,
                                   row->sho, row->ren, row->fku, row->kin, row->kin1};
        for (int i = 0; i < 10; ++i)
            labels[i]->setText(texts[i]);
    }
}

TfrBrData::TfrBrData(QWidget* owner) : TOrgDataForm(owner, true)
{
    placeLabel(widget(), QStringLiteral("Label6"), QStringLiteral("所在地："), 8, 68);
    lbl_BrAdd = placeLabel(widget(), QStringLiteral("lbl_BrAdd"), QString(), 80, 68, 400);
    addToWindowMenu();
    // The store is read once, at creation. The address is set afterwards from the copy that
    // showProfile kept.
    showProfile(Fill_BR_Profile(Fnd_BR_Rec(gOpnBreederCode)));
    lbl_BrAdd->setText(m_profile.address);
}

TfrBrData::~TfrBrData()
{
    if (frBrData == this)
        frBrData = nullptr;
}

TfrBnData::TfrBnData(QWidget* owner) : TOrgDataForm(owner, false)
{
    imgFuku = named(new QLabel(widget()), "imgFuku");
    imgFuku->setGeometry(600, 50, 49, 49);
    imgFuku->setScaledContents(true);
    // Beside the picture, level with its foot: under it the button would cover the headings of the
    // last two statistics columns.
    btnRewrite = named(new QPushButton(QStringLiteral("再取得"), widget()), "btnRewrite");
    btnRewrite->setGeometry(548, 82, 49, 17);
    setHint(btnRewrite, QStringLiteral("勝負服画像を再取得します"));
    connect(btnRewrite, &QPushButton::clicked, this, &TfrBnData::btnRewriteClick);
    addToWindowMenu();
    showProfile(Fill_BN_Profile(Fnd_BN_Rec(gOpnBanusiCode)));
    // Without a top window there is no JVLink to ask, and the picture stays empty. A version
    // string that is not a number counts as 0.
    if (frTop)
        showFuku(Get_BN_Fuku(*frTop->JVLink1, numfmt::strToIntDef(gJVLinkVer, 0), gOpnBanusiCode,
                             m_profile.fukusyoku));
}

TfrBnData::~TfrBnData()
{
    if (frBnData == this)
        frBnData = nullptr;
}

void TfrBnData::showFuku(const BnFuku& f)
{
    // When the result reports no change, the earlier picture, hint and button state all stay as
    // they were.
    if (!f.changed)
        return;
    imgFuku->setPixmap(QPixmap::fromImage(f.picture));
    setHint(imgFuku, f.hint);
    btnRewrite->setEnabled(f.rewriteEnabled);
}

void TfrBnData::btnRewriteClick()
{
    const QString code = lbl_BnCode->text().trimmed();
    // The code must be a non-zero number: "", "abc" or "0" return here. A missing top window also
    // returns here.
    if (numfmt::strToIntDef(code, 0) == 0 || !frTop)
        return;
    // The result goes through showFuku, so an unchanged result leaves the window as it was.
    showFuku(Rewrite_BN_Fuku(*frTop->JVLink1, code));
}
