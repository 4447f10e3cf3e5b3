// The settings window's three tabs: their controls, captions and layout, each control connected
// to its handler.
#include "app/froption.h"

#include "app/settings.h"

#include "platform/ui/controls.h"
#include "platform/ui/formkit.h"
#include "platform/ui/tabsheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds a check box with its parent, object name and caption in one call, so each tab makes its
// boxes in one line.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    return named(new QCheckBox(text, parent), name);
}

// A label framed as a sunken panel. The window uses these to show values that the user changes
// only through arrows or dialogs: the two rates, the table file, the mark count, the output folder
// and the text position.
QLabel* sunken(QWidget* parent, const char* name)
{
    auto* l = named(new QLabel(parent), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

// The range is fixed at creation. For example, upd_Ren and upd_Fuk get 0..1000, upd_ymk_num gets
// 2..8 and upd_spos gets -5..5, the same bounds as m_ymkNum and m_spos in the header.
TUpDown* upDown(QWidget* parent, const char* name, int min, int max)
{
    auto* u = named(new TUpDown(parent), name);
    u->setRange(min, max);
    return u;
}

} // namespace

// Fills TabSheet1, so that sheet must exist before this runs. Every control here is parented to it
// or to one of its group boxes.
void TfrOption::buildTab1()
{
    QWidget* t = TabSheet1;
    chkOptRViewer = checkBox(t, "chkOptRViewer", QStringLiteral("JRAレーシングビュアーを利用する"));
    chkOptRVTimer = checkBox(t, "chkOptRVTimer", QStringLiteral("動画(レース・パドック)の公開状況を自動取得"));
    GroupBox1 = named(new QGroupBox(QStringLiteral("過去走の背景色"), t), "GroupBox1");
    const char* kakoNames[3] = {"rdb_kako0", "rdb_kako1", "rdb_kako2"};
    const QString kakoTexts[3] = {QStringLiteral("背景色を付けない"),
                                  QStringLiteral("着順が１着から３着の場合、背景色を色分け <芝ダ障の区別なし>"),
                                  QStringLiteral("着順が１着から３着の場合、背景色を色分け <当該レースと同じ馬場に限定>")};
    auto* g = new QVBoxLayout(GroupBox1);
    for (int i = 0; i < 3; ++i) {
        rdb_kako[i] = named(new QRadioButton(kakoTexts[i], GroupBox1), kakoNames[i]);
        g->addWidget(rdb_kako[i]);
        // toggled fires for the button switched off as well as the one switched on. Only the one
        // turned on calls rdb_kakoClick with its index 0..2, so a change of choice reaches the
        // handler once.
        connect(rdb_kako[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                rdb_kakoClick(i);
        });
    }
    chkOptFukuAltupd =
        checkBox(t, "chkOptFukuAltupd", QStringLiteral("競争馬データを開く時に、当該馬の勝負服画像を自動取得"));

    // The arrows below hold integers 0..1000, while this caption gives the rates as 0.000 to
    // 1.000.
    auto* rates = new QGroupBox(QStringLiteral("各成績の背景色（0.000～1.000） ※0.000 に設定で背景色を付けない"), t);
    stxtRenRate = sunken(rates, "stxtRenRate");
    stxtFukRate = sunken(rates, "stxtFukRate");
    upd_Ren = upDown(rates, "upd_Ren", 0, 1000);
    upd_Fuk = upDown(rates, "upd_Fuk", 0, 1000);
    auto* r = new QGridLayout(rates);
    r->addWidget(new QLabel(QStringLiteral("連対率"), rates), 0, 0);
    r->addWidget(stxtRenRate, 0, 1);
    r->addWidget(upd_Ren, 0, 2);
    r->addWidget(new QLabel(QStringLiteral("複勝率"), rates), 0, 3);
    r->addWidget(stxtFukRate, 0, 4);
    r->addWidget(upd_Fuk, 0, 5);
    r->addWidget(new QLabel(QStringLiteral("条件の優先順位は 連対率（黄）、複勝率（青）"), rates), 1, 0, 1, 6);
    for (TUpDown* u : {upd_Ren, upd_Fuk})
        u->setAcceleration(1000, 10); // steps of 10 once an arrow is held for a second

    // Four display forms with no handler connected here. The chosen one is stored when the window
    // closes, as kako_mode = list index + 1; picking the third item (index 2) stores 3.
    cboKakoMode = named(new QComboBox(t), "cboKakoMode");
    cboKakoMode->addItems({QStringLiteral("過去10走を簡易表示"), QStringLiteral("過去10走を詳細表示"),
                           QStringLiteral("過去５走を詳細表示"),
                           QStringLiteral("過去10走を３行表示（推奨解像度 1280x1024以上）")});
    chkOptNewVer =
        checkBox(t, "chkOptNewVer", QStringLiteral("Quorvelの新しいバージョンが公開されているか、起動時に確認する"));

    auto* v = new QVBoxLayout(t);
    v->addWidget(chkOptRViewer);
    v->addWidget(chkOptRVTimer);
    v->addWidget(GroupBox1);
    v->addWidget(chkOptFukuAltupd);
    v->addWidget(rates);
    auto* mode = new QHBoxLayout;
    mode->addWidget(new QLabel(QStringLiteral("過去走の表示形式"), t));
    mode->addWidget(cboKakoMode, 1);
    v->addLayout(mode);
    v->addWidget(chkOptNewVer);
    // Where a user looks when the desktop will not eject the data folder's disk.
    lblDataDisk = named(new QLabel(busyDiskNote(), t), "lblDataDisk");
    // When busyDiskNote gives empty text, the label is hidden, and a hidden widget takes no room
    // in the vertical layout.
    lblDataDisk->setVisible(!lblDataDisk->text().isEmpty());
    v->addWidget(lblDataDisk);
    v->addStretch();

    // toggled also fires when code sets a box's state. During loading, these handlers therefore
    // depend on gOptReady being false, so that filling the boxes stores nothing.
    connect(chkOptRViewer, &QCheckBox::toggled, this, &TfrOption::chkOptRViewerClick);
    connect(chkOptRVTimer, &QCheckBox::toggled, this, &TfrOption::chkOptRVTimerClick);
    connect(chkOptFukuAltupd, &QCheckBox::toggled, this, &TfrOption::chkOptFukuAltupdClick);
    connect(chkOptNewVer, &QCheckBox::toggled, this, &TfrOption::chkOptNewVerClick);
    // The rate arrows report Click and carry no step count, unlike upd_ymk_num and upd_spos below.
    connect(upd_Ren, &TUpDown::Click, this, &TfrOption::upd_RenClick);
    connect(upd_Fuk, &TUpDown::Click, this, &TfrOption::upd_FukClick);
}

// Fills TabSheet2, which must exist first: the track-condition switches, the local table file, and
// the eight marks with their editor and count.
void TfrOption::buildTab2()
{
    QWidget* t = TabSheet2;
    chkOptOdds = checkBox(t, "chkOptOdds", QStringLiteral("オッズを予想の条件に組み込む"));
    chkOptWgt = checkBox(t, "chkOptWgt", QStringLiteral("馬体重を予想の条件に組み込む"));
    chkOptCon = checkBox(t, "chkOptCon", QStringLiteral("道悪補正を予想に適用する"));
    chkOptChb = checkBox(t, "chkOptChb", QStringLiteral("地方レースの指数算出時に、地方馬場データを使用しない"));
    stxtChFileName = sunken(t, "stxtChFileName");
    stxtChFileName->setMinimumWidth(320);
    btnRef = named(new QPushButton(QStringLiteral("参照(&R)"), t), "btnRef");
    lblErr = named(new QLabel(t), "lblErr");
    lblMsg = named(new QLabel(t), "lblMsg");

    auto* marks = new QWidget(t); // the radio buttons of the marks choose among themselves
    auto* mg = new QGridLayout(marks);
    mg->setContentsMargins(0, 0, 0, 0);
    const QString digits = QStringLiteral("１２３４５６７８");
    // Fills slots 1..8 of lblMrk, stxtMrk and rdbMrk; slot 0 of each array is never set here. For
    // n = 1, digits[0] gives the caption "印１".
    for (int n = 1; n <= 8; ++n) {
        lblMrk[n] = new QLabel(QStringLiteral("印") + digits[n - 1], marks);
        lblMrk[n]->setObjectName(QStringLiteral("lblMrk") + QString::number(n));
        stxtMrk[n] = new TStaticText(marks);
        stxtMrk[n]->setObjectName(QStringLiteral("stxtMrk") + QString::number(n));
        stxtMrk[n]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        stxtMrk[n]->setAlignment(Qt::AlignCenter);
        stxtMrk[n]->setMinimumWidth(36);
        rdbMrk[n] = new QRadioButton(marks);
        rdbMrk[n]->setObjectName(QStringLiteral("rdbMrk") + QString::number(n));
        mg->addWidget(lblMrk[n], 0, n - 1, Qt::AlignHCenter);
        mg->addWidget(stxtMrk[n], 1, n - 1);
        mg->addWidget(rdbMrk[n], 2, n - 1, Qt::AlignHCenter);
        // n is captured by value, so each mark's text and button report their own number 1..8 to
        // the shared handlers.
        connect(stxtMrk[n], &TStaticText::clicked, this, [this, n] { stxtMrkClick(n); });
        connect(rdbMrk[n], &QRadioButton::toggled, this, [this, n] { rdbMrkClick(n); });
    }
    edtSetMrk = named(new QLineEdit(t), "edtSetMrk");
    // A mark is at most two characters. Input methods are enabled so that full-width marks can be
    // typed.
    edtSetMrk->setMaxLength(2);
    edtSetMrk->setAttribute(Qt::WA_InputMethodEnabled);
    btnUpdMrk = named(new QPushButton(QStringLiteral("印を変更(&C)"), t), "btnUpdMrk");
    btnDefMrk = named(new QPushButton(QStringLiteral("初期印"), t), "btnDefMrk");
    lblMrkMsg = named(new QLabel(t), "lblMrkMsg");
    stxtYmkNum = sunken(t, "stxtYmkNum");
    // The range 2..8 matches m_ymkNum and the caption's "範囲 ２～８".
    upd_ymk_num = upDown(t, "upd_ymk_num", 2, 8);

    auto* v = new QVBoxLayout(t);
    for (QCheckBox* c : {chkOptOdds, chkOptWgt, chkOptCon, chkOptChb})
        v->addWidget(c);
    auto* file = new QHBoxLayout;
    file->addWidget(stxtChFileName, 1);
    file->addWidget(btnRef);
    v->addLayout(file);
    v->addWidget(lblErr);
    v->addWidget(lblMsg);
    v->addWidget(marks);
    auto* editor = new QHBoxLayout;
    editor->addWidget(edtSetMrk);
    editor->addWidget(btnUpdMrk);
    editor->addWidget(btnDefMrk);
    editor->addWidget(lblMrkMsg, 1);
    v->addLayout(editor);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("PC予想印の数 (範囲 ２～８)"), t));
    count->addWidget(stxtYmkNum);
    count->addWidget(upd_ymk_num);
    count->addStretch();
    v->addLayout(count);
    v->addWidget(new QLabel(QStringLiteral("※US予想の設定上限は、最大８個で固定です"), t));
    v->addStretch();

    connect(chkOptOdds, &QCheckBox::toggled, this, &TfrOption::chkOptOddsClick);
    connect(chkOptWgt, &QCheckBox::toggled, this, &TfrOption::chkOptWgtClick);
    connect(chkOptCon, &QCheckBox::toggled, this, &TfrOption::chkOptConClick);
    connect(chkOptChb, &QCheckBox::toggled, this, &TfrOption::chkOptChbClick);
    connect(btnRef, &QPushButton::clicked, this, &TfrOption::btnRefClick);
    connect(btnUpdMrk, &QPushButton::clicked, this, &TfrOption::btnUpdMrkClick);
    connect(btnDefMrk, &QPushButton::clicked, this, &TfrOption::btnDefMrkClick);
    // This arrow is connected through Pressed, which carries the steps of a press, to
    // upd_ymk_numChanging(int steps), rather than through Click as the rate arrows are.
    upd_ymk_num->setOwnerSteps(true);
    connect(upd_ymk_num, &TUpDown::Pressed, this, &TfrOption::upd_ymk_numChanging);
}

// Fills TabSheet3: the output folder with its browse button, the dialog-style switch and the
// text-position arrow.
void TfrOption::buildTab3()
{
    QWidget* t = TabSheet3;
    stxtTgtOutFld = sunken(t, "stxtTgtOutFld");
    stxtTgtOutFld->setMinimumWidth(320);
    btnTgtMrkRef = named(new QPushButton(QStringLiteral("参照(&R)"), t), "btnTgtMrkRef");
    chkFileDlgDsp = checkBox(t, "chkFileDlgDsp", QStringLiteral("ファイル関連のダイアログを新しい形式で表示する。"));
    stxtStgPos = sunken(t, "stxtStgPos");
    stxtStgPos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stxtStgPos->setMinimumWidth(30);
    // Matches m_spos: -5..5 with a default of 0, as the caption next to it says.
    upd_spos = upDown(t, "upd_spos", -5, 5);

    auto* v = new QVBoxLayout(t);
    v->addWidget(new QLabel(QStringLiteral("TARGET馬印データの保存先"), t));
    auto* fld = new QHBoxLayout;
    fld->addWidget(stxtTgtOutFld, 1);
    fld->addWidget(btnTgtMrkRef);
    v->addLayout(fld);
    v->addWidget(chkFileDlgDsp);
    auto* pos = new QHBoxLayout;
    pos->addWidget(new QLabel(QStringLiteral("一覧の文字開始位置を"), t));
    pos->addWidget(stxtStgPos);
    pos->addWidget(upd_spos);
    pos->addWidget(new QLabel(QStringLiteral("移動する （既定値０、範囲 ±５、＋で左、－で右に移動）"), t));
    pos->addStretch();
    v->addLayout(pos);
    v->addStretch();

    connect(btnTgtMrkRef, &QPushButton::clicked, this, &TfrOption::btnTgtMrkRefClick);
    connect(chkFileDlgDsp, &QCheckBox::toggled, this, &TfrOption::chkFileDlgDspClick);
    // Like upd_ymk_num, this arrow reports each press with its step count, here to
    // upd_sposChanging. That handler acts only while gOptReady is true.
    upd_spos->setOwnerSteps(true);
    connect(upd_spos, &TUpDown::Pressed, this, &TfrOption::upd_sposChanging);
}
