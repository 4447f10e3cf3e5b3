#pragma once
// The offspring search window: birth-year ages, sexes, parents' and breeder's names, a search
// over the offspring files under the busy protocol with a stop button, the result grid with
// header sorts and the openers of the horse, sire, broodmare and breeder windows.
#include "lists/browse_form.h"
#include "lists/skd_search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrSkdSch : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrSkdSch(QWidget* owner);
    ~TfrSkdSch() override;

    QCheckBox* chkOsu = nullptr;
    QCheckBox* chkMesu = nullptr;
    QCheckBox* chkSen = nullptr;
    QComboBox* cboFrom = nullptr;
    QComboBox* cboTo = nullptr;
    QLineEdit* edt_TitiName = nullptr;
    QLineEdit* edt_HahaName = nullptr;
    QLineEdit* edt_HatiName = nullptr;
    QLineEdit* edt_Breeder = nullptr;
    QCheckBox* chkTiKan = nullptr;
    QCheckBox* chkHaKan = nullptr;
    QCheckBox* chkHtKan = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* stxtPickCnt = nullptr;
    StringGrid* stgUmaList = nullptr;

    SkdSchConds conditions() const;
    void Exe_Search();
    void btnStopClick() { requestStop(); }

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void setInputsEnabled(bool on);
    QList<QWidget*> inputs() const;
};

extern TfrSkdSch* frSkdSch;
