/*
 * Runs a modal build over a range of the years that shbdatYears lists, calling Mk_Shbdat_Year once
 * per year. The top bar counts years, and DialogProgress drives the second bar and the path label
 * within each year. The global gSmbCancel is the stop signal: Cancel sets it, a destroyed dialog
 * sets it, and the year loop checks it. While a build runs, setBuilding disables the inputs, and
 * reject and closeEvent refuse to close the dialog.
 */
#include "rating/ui/smbdtmk.h"

#include "app/globals.h"
#include "platform/eventpump.h"
#include "platform/numfmt.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "rating/shbdat.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

// The registered opener sets this only for the span of exec.
TfrSmbDtMk* frSmbDtMk = nullptr;

namespace {

// The two bars differ only in their y position; each starts at 0 with no text.
QProgressBar* bar(QWidget* parent, const char* name, int y)
{
    auto* b = named(new QProgressBar(parent), name);
    b->setGeometry(8, y, 457, 17);
    b->setTextVisible(false);
    b->setValue(0);
    return b;
}

// The year build's progress on the dialog's second bar and path text. A dialog destroyed
// meanwhile stops the build.
class DialogProgress : public ShbdatProgress {
public:
    explicit DialogProgress(TfrSmbDtMk* dlg) : m_dlg(dlg) {}
    void yearStarted(int fileCount) override
    {
        if (!alive())
            return;
        m_dlg->StaticText1->clear();
        m_dlg->ProgressBar1->setValue(0);
        m_dlg->ProgressBar1->setMaximum(fileCount);
    }
    void fileStarted(int index, const QString& path) override
    {
        if (!alive())
            return;
        m_dlg->StaticText1->setText(path);
        m_dlg->ProgressBar1->setValue(index);
    }

private:
    // When the dialog is destroyed, the QPointer becomes null and gSmbCancel is raised, so the
    // year loop starts no further year.
    bool alive()
    {
        if (!m_dlg)
            gSmbCancel = true;
        return m_dlg;
    }
    QPointer<TfrSmbDtMk> m_dlg;
};

} // namespace

TfrSmbDtMk::TfrSmbDtMk(QWidget* owner)
    : QDialog(owner), ProgressBar0(bar(this, "ProgressBar0", 8)), ProgressBar1(bar(this, "ProgressBar1", 32)),
      StaticText1(named(new QLabel(this), "StaticText1")), cboFrYear(named(new QComboBox(this), "cboFrYear")),
      cboToYear(named(new QComboBox(this), "cboToYear")),
      Label1(named(new QLabel(QStringLiteral("～"), this), "Label1")),
      Label2(named(new QLabel(QStringLiteral("年の新馬戦成績を集計"), this), "Label2")),
      Button1(named(new QPushButton(QStringLiteral("作成開始"), this), "Button1")),
      btnCancel(named(new QPushButton(QStringLiteral("集計中止"), this), "btnCancel")),
      btnClose(named(new QPushButton(QStringLiteral("閉じる"), this), "btnClose"))
{
    setObjectName(QStringLiteral("frSmbDtMk"));
    setCloseOnlyTitleBar(this);
    setFixedSize(473, 183);
    StaticText1->setGeometry(8, 56, 457, 17);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cboFrYear->setGeometry(8, 88, 113, 22);
    cboToYear->setGeometry(139, 88, 113, 22);
    Label1->setGeometry(124, 92, 14, 16);
    Label2->setGeometry(258, 92, 200, 16);
    Button1->setGeometry(168, 128, 137, 41);
    // Same rectangle as Button1 but hidden, so during a build it appears in Button1's place.
    btnCancel->setGeometry(168, 128, 137, 41);
    btnCancel->hide();
    btnClose->setGeometry(392, 152, 73, 25);
    btnClose->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfrSmbDtMk::Button1Click);
    connect(btnCancel, &QPushButton::clicked, this, &TfrSmbDtMk::btnCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrSmbDtMk::btnCloseClick);
    // Runs last, after every child exists and every signal is connected.
    FormCreate();
}

void TfrSmbDtMk::FormCreate()
{
    // gSmbCancel is global, so a cancel left over from an earlier dialog is cleared here.
    gSmbCancel = false;
    if (QWidget* owner = parentWidget())
        move(owner->geometry().x() + 100, owner->geometry().y() + 100);
    setWindowTitle(QStringLiteral("新馬予想用補助データ作成"));
    // Returning here leaves both combos empty, so Button1Click stops at its index check.
    if (!QDir(gDataDir).exists()) {
        showMessage(this, kAppCaption,
                    QStringLiteral("データフォルダ[") + gDataDir
                        + QStringLiteral("]が\r\n存在しないため、補助データ作成を行えません。"),
                    MsgIcon::Error);
        return;
    }
    Add_Year_Items();
    // By default the range runs from the first listed year to the last.
    cboFrYear->setCurrentIndex(0);
    cboToYear->setCurrentIndex(cboToYear->count() - 1);
}

void TfrSmbDtMk::Add_Year_Items()
{
    const QStringList years = shbdatYears();
    cboFrYear->addItems(years);
    cboToYear->addItems(years);
}

void TfrSmbDtMk::setBuilding(bool on)
{
    m_building = on;
    btnCancel->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, btnClose, cboFrYear, cboToYear})
        w->setEnabled(!on);
}

void TfrSmbDtMk::Button1Click()
{
    // An empty combo has index -1.
    if (cboFrYear->currentIndex() < 0 || cboToYear->currentIndex() < 0)
        return;
    gSmbCancel = false;
    setBuilding(true);
    const int from = numfmt::strToIntDef(cboFrYear->currentText(), 0);
    const int to = numfmt::strToIntDef(cboToYear->currentText(), 0);
    ProgressBar0->setValue(0);
    // Text that is not a number reads as 0. From 2020 to 2023 the maximum is 4. If to is below
    // from, the maximum is 0, the loop never runs and the finished message appears.
    ProgressBar0->setMaximum(to < from ? 0 : to - from + 1);

    QPointer<TfrSmbDtMk> self(this);
    DialogProgress progress(this);
    ShbdatOutcome outcome = ShbdatOutcome::Written;
    QString error;
    for (int year = from; year <= to && !gSmbCancel; ++year) {
        // The bar shows the years already done, so 2021 of 2020 to 2023 shows 1 of 4.
        ProgressBar0->setValue(year - from);
        // Processes pending events so Cancel clicks and repaints get through. A false result ends
        // the method without touching the dialog again.
        if (!eventpump::pump(self))
            return;
        // A Cancel clicked during the pump stops the loop before another year starts.
        if (gSmbCancel)
            break;
        outcome = Mk_Shbdat_Year(year, &progress, &error);
        // The dialog can be destroyed during a year's build, which makes self null.
        if (!self)
            return;
        // Every outcome except Failed goes on to the next year.
        if (outcome == ShbdatOutcome::Failed)
            break;
    }

    setBuilding(false);
    // Failure takes priority over cancel; outcome holds the result of the last year built.
    if (outcome == ShbdatOutcome::Failed) {
        showMessage(this, kAppCaption, error, MsgIcon::Error);
    } else if (gSmbCancel) {
        showMessage(this, kAppCaption, QStringLiteral("集計処理を中止しました"), MsgIcon::Warning);
    } else {
        // Both bars are filled only when the run finished without cancel or failure.
        ProgressBar0->setValue(ProgressBar0->maximum());
        ProgressBar1->setValue(ProgressBar1->maximum());
        showMessage(this, kAppCaption, QStringLiteral("集計処理が終了しました"), MsgIcon::Information);
    }
}

void TfrSmbDtMk::btnCancelClick()
{
    gSmbCancel = true;
}

void TfrSmbDtMk::btnCloseClick()
{
    done(QDialog::Rejected);
}

void TfrSmbDtMk::reject()
{
    // Escape does nothing while a build runs.
    if (!m_building)
        QDialog::reject();
}

void TfrSmbDtMk::closeEvent(QCloseEvent* e)
{
    // The close box is refused during a build, just as reject is.
    if (m_building)
        e->ignore();
    else
        QDialog::closeEvent(e);
}
