/*
 * Builds and runs the user-mark dialog. The constructor lays out nine choices, the first eight
 * titled from gYsMark and the ninth for no mark. FormCreate then reads the gUsy* hand-over: the
 * runner's current mark picks the checked choice, and marks 1 to 3 are disabled where
 * Get_Used_Marks reports them as used. On entry the mark is written to the store first, unless
 * gUsyNoSave gave lbltoku text. It is then copied into the runner grids and the index list, and
 * every grid is repainted.
 */
#include "racecard/fruseryoso.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "racecard/racecard_dclr.h"
#include "racecard/user_yoso.h"
#include "store/globals.h"
#include "store/marks.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/useryoso.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

// Set by the opener in registerUserYosoWindow only for the length of exec.
TfrUserYoso* frUserYoso = nullptr;

namespace {

QFont boldFont(const QString& family, int pixels)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

StringGridModel* modelOf(StringGrid* g)
{
    return g ? &g->model() : nullptr;
}

// The runner grid, its five sub grids and the odds grid: row-aligned, column 3 the user mark.
QList<StringGridModel*> runnerGrids()
{
    return {modelOf(gUsyUmaList),   modelOf(gUsySubList1), modelOf(gUsySubList2), modelOf(gUsySubList3),
            modelOf(gUsySubList4), modelOf(gUsySubList5), modelOf(gUsyTanfuku)};
}

} // namespace

TfrUserYoso::TfrUserYoso(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frUserYoso"));
    setWindowTitle(QStringLiteral("ユーザー予想の入力"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(414, 97);

    lbl_Unum = named(new QLabel(this), "lbl_Unum");
    lbl_Unum->setFont(boldFont(kFontGothic, 15));
    lbl_Unum->setGeometry(8, 6, 48, 18);
    lbl_Uname = named(new QLabel(this), "lbl_Uname");
    lbl_Uname->setFont(boldFont(kFontPGothic, 15));
    lbl_Uname->setGeometry(60, 6, 250, 18);

    auto* box = named(new QGroupBox(QStringLiteral("予想印"), this), "GroupBox1");
    box->setGeometry(8, 28, 308, 62);
    // Choice k sits 32 px right of choice k-1, so k = 1 is at x 10 and k = 9 at x 266. The ninth
    // label, 無印, gets 36 px instead of 30.
    for (int k = 1; k <= 9; ++k) {
        const int x = 10 + (k - 1) * 32;
        rbtn[k] = new QRadioButton(box);
        rbtn[k]->setObjectName(QStringLiteral("rbtn0%1").arg(k));
        rbtn[k]->setGeometry(x + 6, 18, 18, 16);
        Label[k] = new QLabel(box);
        Label[k]->setObjectName(QStringLiteral("Label%1").arg(k));
        Label[k]->setFont(boldFont(kFontPGothic, 12));
        Label[k]->setAlignment(Qt::AlignHCenter);
        Label[k]->setGeometry(x, 38, k == 9 ? 36 : 30, 16);
    }
    btnEntry = named(new QPushButton(QStringLiteral("印を入力"), this), "btnEntry");
    btnEntry->setFont(boldFont(kFontPGothic, 13));
    btnEntry->setGeometry(324, 28, 82, 30);
    btnCancel = named(new QPushButton(QStringLiteral("キャンセル"), this), "btnCancel");
    btnCancel->setGeometry(324, 64, 82, 26);
    setCancelButton(this, btnCancel);
    // Carries gUsyNoSave. It stays hidden; btnEntryClick reads it to decide whether the mark goes
    // to the store.
    lbltoku = named(new QLabel(this), "lbltoku");
    lbltoku->hide();
    connect(btnEntry, &QPushButton::clicked, this, &TfrUserYoso::btnEntryClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrUserYoso::btnCancelClick);
    FormCreate();
}

void TfrUserYoso::FormCreate()
{
    // The mark the runner holds now. It picks the checked choice below and is handed to
    // Get_Used_Marks.
    m_own = gUsyMark;
    if (frTop)
        move(frTop->x() + gOpnFrmLeft + 200, frTop->y() + gOpnFrmTop + 120);
    lbl_Unum->setText(gUsyUmaban + QStringLiteral("番"));
    lbl_Uname->setText(gOpnBamei);
    for (int k = 1; k <= 8; ++k)
        Label[k]->setText(gYsMark[k]);
    Label[9]->setText(QStringLiteral("無印"));
    // Marks 1 to 3 go to one horse each; the horse keeps its own.
    if (gUsyUmaList) {
        const std::array<bool, 9> used = Get_Used_Marks(gUsyUmaList->model(), m_own);
        for (int k = 1; k <= 3; ++k)
            rbtn[k]->setEnabled(!used[k]);
    }
    // A result of 0 checks the ninth choice, 無印.
    const int own = Get_Mark_No(m_own);
    rbtn[own == 0 ? 9 : own]->setChecked(true);
    lbltoku->setText(gUsyNoSave);
}

void TfrUserYoso::btnEntryClick()
{
    // Stays empty when the ninth choice is checked, so the empty symbol is what goes through
    // Cnv_Mark_Code and into the grids.
    QString symbol;
    for (int k = 1; k <= 8; ++k)
        if (rbtn[k]->isChecked())
            symbol = gYsMark[k];
    // Stored first: a mark that could not be stored is not shown, the card shows what is stored.
    if (lbltoku->text().trimmed().isEmpty() && !Upd_SE_UserYoso(Cnv_Mark_Code(symbol))) {
        // A failed write still closes the dialog, and every grid keeps its old mark.
        accept();
        return;
    }
    const QList<StringGridModel*> grids = runnerGrids();
    // With -1, gUsyRow is a row of the index list, checked against its row count, and the runner
    // grids are matched by gUsyUmaban. Otherwise gUsyRow is a row of the row-aligned runner grids,
    // and the index list is rebuilt from gUsyUmaList.
    if (gUsyFromIdx == -1) {
        if (gUsyIdxList && gUsyRow >= 1 && gUsyRow < gUsyIdxList->RowCount())
            gUsyIdxList->setCells(3, gUsyRow, symbol);
        Set_Mark_ByUmaban(grids, gUsyUmaban, symbol);
    } else {
        Put_User_Mark(grids, gUsyRow, symbol);
        if (gUsyUmaList && gUsyIdxList)
            Upd_IdxList(gUsyUmaList->model(), gUsyIdxList->model());
    }
    // Each grid's viewport is repainted so the new mark shows at once.
    for (StringGrid* g : {gUsyUmaList, gUsySubList1, gUsySubList2, gUsySubList3, gUsySubList4, gUsySubList5,
                          gUsyTanfuku, gUsyIdxList})
        if (g)
            g->viewport()->update();
    accept();
}

void TfrUserYoso::btnCancelClick()
{
    reject();
}

bool TfrUserYoso::Upd_SE_UserYoso(const QString& Code)
{
    // The runner is found by the card's kept key, which its labels cannot always give back.
    const RaceKey& k = gUsyRaceKey;
    try {
        const UserYosoWrite r =
            Upd_SE_UserYoso_Line(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, gUsyUmaban, gOpnBamei.trimmed(), Code);
        // Written is the only outcome taken as success. Any other result shows the store file's
        // path and the runner in an error box.
        if (r == UserYosoWrite::Written)
            return true;
        showMessage(this, kAppCaption,
                    userMarkNotStoredText(r, Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD), gUsyUmaban, gOpnBamei.trimmed()),
                    MsgIcon::Error);
        return false;
    } catch (const StoreError& e) {
        // A store error goes to the top window's own error box when there is a top window.
        if (frTop)
            frTop->storeErrorBox(e);
        else
            showMessage(this, kAppCaption, e.message(), MsgIcon::Error);
        return false;
    }
}

void registerUserYosoWindow()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrUserYoso"), [](TfrTop&, QWidget* owner) {
        // Released when the modal run ends, also by an exception.
        const std::unique_ptr<TfrUserYoso> dialog(new TfrUserYoso(owner));
        frUserYoso = dialog.get();
        // Declared after dialog, so it is destroyed first: frUserYoso is null again before the
        // dialog is deleted.
        struct Reset {
            ~Reset() { frUserYoso = nullptr; }
        } reset;
        dialog->exec();
    });
}
