#pragma once
// The local graded race entry window: the user assembles a race that is not in the store (header
// and entrants found by name in the store), keeps it in a race file and opens it as a race card.
// The logic lives in chigrd.h and chigrd_file.h; the window shows it.
#include "platform/eventpump.h"
#include "platform/ui/mdichild.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class StringGrid;
struct ChiRaceFile;

class TfrChiGrd : public TMdiChild {
    Q_OBJECT
public:
    explicit TfrChiGrd(QWidget* owner);
    ~TfrChiGrd() override;

    QLineEdit* edtHsName = nullptr;
    QComboBox* cboAge = nullptr;
    QCheckBox* chkMishu = nullptr;
    QPushButton* btnSrch = nullptr;
    QListWidget* lstSchResult = nullptr;
    QLabel* lblNum = nullptr;
    QComboBox* cboNum = nullptr;
    QComboBox* cboWgt = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRmv = nullptr;
    QDateEdit* dtpRaceDate = nullptr;
    QComboBox* cboTName = nullptr;
    QComboBox* cboRnum = nullptr;
    QLineEdit* edtHshr = nullptr;
    QLineEdit* edtHsmn = nullptr;
    QComboBox* cboDist = nullptr;
    QLineEdit* edtRName = nullptr;
    StringGrid* stgUmaList = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnJogai = nullptr;
    QPushButton* btnTori = nullptr;
    QPushButton* btnKsCh = nullptr;
    QPushButton* btnEntry = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblUidx = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    void btnSrchClick();
    void lstSchResultDblClick();
    void btnAddClick();
    void btnRmvClick();
    void btnUpClick();
    void btnDownClick();
    void btnJogaiClick();
    void btnToriClick();
    void btnClearClick();
    void btnLoadClick();
    void btnSaveClick();
    void btnEntryClick();
    void btnKsChClick();
    void stgUmaListClick();
    void stgUmaListDblClick();
    void btnCloseClick();

    // Enables or disables every input control.
    void Swt_Ctrl_Enable(bool Enabled);
    // Enables or greys the window's own Close.
    void Swt_SysClose(bool Enabled);
    // The free numbers of cboNum, in its order.
    QStringList freeNumbers() const;
    // The race file of the window's race (header fields and entrant rows).
    ChiRaceFile raceFile() const;
    // Replaces the window's race by a file's: header, entrants, free numbers; row 1 selected.
    void setRaceFile(const ChiRaceFile& File);

protected:
    bool FormCloseQuery() override;

private:
    // For its life the window is busy: its controls off, its Close and the top window's greyed.
    class BusyScope {
    public:
        explicit BusyScope(TfrChiGrd* w);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        QPointer<TfrChiGrd> m_w;
    };
    void buildControls();
    QListWidgetItem* addResultLine(const QByteArray& Line);
    // The race file dialog of a FileChoice kind; LastKey names the settings key of the last file.
    QString chooseRaceFile(int Kind, const QString& LastKey);
    void FormCreate();
    void Set_JyoName_List();
    void setFreeNumbers(const QStringList& Nums);
    void selectRow(int Row);
    int selectedRow() const;
    void Sch_Uma_List(const QString& Name);
    void moveEntrant(int Delta);
    void markEntrant(QChar Mark);

    bool m_sysClose = true;
    QPoint m_gridDown{-1, -1};
    eventpump::Throttled m_pump{25, true};
};

// The entry window created last (null once it closed).
extern TfrChiGrd* frChiGrd;
