#pragma once
// The horse search window: ages, sexes, status and the names of the horse, its parents, trainer,
// owner and breeder; a search over the horse files under the busy protocol with a stop button;
// the hits in the horse list grid with its header sort and openers.
#include "lists/browse_form.h"
#include "lists/uma_search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrUmaSch : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrUmaSch(QWidget* owner);
    ~TfrUmaSch() override;

    QLineEdit* edt_UmaName = nullptr;
    QCheckBox* chkUmKan = nullptr;
    QCheckBox* chkOsu = nullptr;
    QCheckBox* chkMesu = nullptr;
    QCheckBox* chkSen = nullptr;
    QComboBox* cboFrom = nullptr;
    QComboBox* cboTo = nullptr;
    QCheckBox* chkGen = nullptr;
    QLineEdit* edt_TitiName = nullptr;
    QCheckBox* chkTiKan = nullptr;
    QLineEdit* edt_HahaName = nullptr;
    QCheckBox* chkHaKan = nullptr;
    QLineEdit* edt_HatiName = nullptr;
    QCheckBox* chkHtKan = nullptr;
    QLineEdit* edt_Chokyo = nullptr;
    QLineEdit* edt_Banushi = nullptr;
    QLineEdit* edt_Breeder = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* stxtPickCnt = nullptr;
    StringGrid* stgUmaList = nullptr;

    UmaSchConds conditions() const;
    void Exe_Search();
    void btnStopClick() { requestStop(); }

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormCloseQuery() override;

private:
    void FormCreate();
    void setInputsEnabled(bool on);
    QList<QWidget*> inputs() const;
};

extern TfrUmaSch* frUmaSch;
