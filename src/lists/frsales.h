#pragma once
// The market price list window: a year and a market, the sales of that year completed from the
// breeding, horse, name and breeder records, a load under the busy protocol on creation and on
// each change, the header sort kept by each window, and the openers.
#include "lists/browse_form.h"
#include "lists/sales_list.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrSales : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrSales(QWidget* owner);
    ~TfrSales() override;

    QComboBox* cboYear = nullptr;
    QComboBox* cboSalesName = nullptr;
    QPushButton* btnClose = nullptr;
    StringGrid* stgSalesList = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* stxtPickNum = nullptr;

    void cboYearChange();
    void cboSalesNameChange();
    // A double-click on the header row or below the last row sorts by the column under the
    // mouse; one on a data cell opens.
    void gridDblClickAt(const QPoint& viewportPos) override;

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;

private:
    void FormCreate();
    void loadUnderLock(const QString& year, const QString& sale);
    bool m_yearReady = false;
    bool m_saleReady = false;
};

extern TfrSales* frSales;
