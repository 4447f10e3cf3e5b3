#pragma once
// The day lists of timed training runs: slope TfrHcList and woodchip TfrWcList, twins that differ
// only in their kind. A day and the training centres are chosen, "一覧取得" lists the day's runs of
// every horse (a run that can be stopped), the headers sort, and a horse or trainer opens its
// window.
#include "lists/browse_form.h"
#include "lists/cho_kana.h"
#include "lists/training_day.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrTrainingDayList : public TBrowseForm {
    Q_OBJECT
public:
    ~TfrTrainingDayList() override;

    TrainingKind kind() const { return m_kind; }

    QDateEdit* dtpDate = nullptr; // dtpHcDate, dtpWcDate
    QPushButton* btnUpdList = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* chkMiho = nullptr;
    QCheckBox* chkRitto = nullptr;
    QPushButton* btnClose = nullptr;
    StringGrid* stgList = nullptr; // stgHcList, stgWcList
    StringGrid* stgTmpList = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* stxtDataNum = nullptr;

    // "一覧取得": the run for the picker's day.
    void btnUpdListClick();
    void btnCancelClick() { requestStop(); }

protected:
    TfrTrainingDayList(QWidget* owner, TrainingKind kind, GridSort* classPair, ChoKanaTable* kana);
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;
    bool FormCloseQuery() override;

private:
    void buildControls();
    void FormCreate();
    void Mk_List(const QString& Year, const QString& MonthDay);
    void setRunControls(bool running);

    TrainingKind m_kind;
    ChoKanaTable* m_kana;
};

class TfrHcList : public TfrTrainingDayList {
    Q_OBJECT
public:
    explicit TfrHcList(QWidget* owner);
    ~TfrHcList() override;
};

class TfrWcList : public TfrTrainingDayList {
    Q_OBJECT
public:
    explicit TfrWcList(QWidget* owner);
    ~TfrWcList() override;
};

// The lists created last; null once they are gone.
extern TfrHcList* frHcList;
extern TfrWcList* frWcList;
