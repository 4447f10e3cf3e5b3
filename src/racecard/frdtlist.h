#pragma once
// The meeting-date list: a modal dialog that lists the JRA race days of one year of the store,
// newest first, and sets the chosen day in the race list that opened it.
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class StringGrid;
class TfrRcSel;

class TfrmDtList : public QDialog {
    Q_OBJECT
public:
    // list: the race list whose "ﾘｽﾄ" opened the dialog (its picker gives the date to select, and it
    // takes the chosen one); held guarded, so a list that closes meanwhile is simply not set.
    TfrmDtList(TfrRcSel* list, QWidget* owner);

    QComboBox* cboYear;
    QLabel* Label1;
    StringGrid* stgRcDateList;
    QPushButton* btnClose;

    void btnCloseClick();
    void cboYearChange();
    void stgRcDateListDblClick();
    // Sets the date of the selected row in the opening race list, which reloads, and closes.
    void Set_RcSel_Date();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void Dsp_DateList();

    QPointer<TfrRcSel> m_rcSel;
    bool m_ready = false;
    QPoint m_down{-1, -1};
};

// Opens the dialog modally for a race list and releases it afterwards (nothing without a list).
void Opn_DtList(TfrRcSel* list);
