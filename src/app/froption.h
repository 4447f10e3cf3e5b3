#pragma once
// The settings window: the settings of quorvel.ini on three tabs. A change is stored at once;
// the two rates and the past-run layout are stored when the window closes.
#include "app/option_rules.h"
#include "app/settings.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPageControl;
class TStaticText;
class TTabSheet;
class TUpDown;
struct RatingSwitch;

// The controls have been loaded: false while the window is created, so that setting a control
// from code stores nothing.
extern bool gOptReady;
// The window has been shown.
extern bool gOptShown;

class TfrOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrOption(QWidget* owner);

    // The opening: false when there is no settings file (a box said so) and the window must not
    // be shown.
    bool FormCreate();

    // Handlers. Those of the check boxes, the past-run radio buttons, upd_spos and upd_ymk_num
    // act only while gOptReady is true.
    void chkOptRViewerClick();
    void chkOptRVTimerClick();
    void chkOptOddsClick();
    void chkOptWgtClick();
    void chkOptConClick();
    void chkOptFukuAltupdClick();
    void chkOptNewVerClick();
    void chkFileDlgDspClick();
    void chkOptChbClick();
    void rdb_kakoClick(int index);
    void upd_RenClick();
    void upd_FukClick();
    void upd_sposChanging(int steps);
    void upd_ymk_numChanging(int steps);
    void btnRefClick();
    void btnTgtMrkRefClick();
    void btnUpdMrkClick();
    void btnDefMrkClick();
    void stxtMrkClick(int n);
    void rdbMrkClick(int n);
    void PageControl1Change(int index);
    void FormKeyDown(int key);
    void btnCloseClick();

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TTabSheet* TabSheet2;
    TTabSheet* TabSheet3;
    QLabel* lbl_SelTab;

    QCheckBox* chkOptRViewer;
    QCheckBox* chkOptRVTimer;
    QGroupBox* GroupBox1;
    QRadioButton* rdb_kako[3];
    QCheckBox* chkOptFukuAltupd;
    QLabel* stxtRenRate;
    TUpDown* upd_Ren;
    QLabel* stxtFukRate;
    TUpDown* upd_Fuk;
    QComboBox* cboKakoMode;
    QCheckBox* chkOptNewVer;
    QLabel* lblDataDisk; // why the data folder's disk cannot be ejected while the program runs

    QCheckBox* chkOptOdds;
    QCheckBox* chkOptWgt;
    QCheckBox* chkOptCon;
    QCheckBox* chkOptChb;
    QLabel* stxtChFileName;
    QPushButton* btnRef;
    QLabel* lblErr;
    QLabel* lblMsg;
    QLabel* lblMrk[9];       // "印１" .. "印８", 1..8
    TStaticText* stxtMrk[9]; // 1..8
    QRadioButton* rdbMrk[9]; // 1..8
    QLineEdit* edtSetMrk;
    QPushButton* btnUpdMrk;
    QPushButton* btnDefMrk;
    QLabel* lblMrkMsg;
    QLabel* stxtYmkNum;
    TUpDown* upd_ymk_num;

    QLabel* stxtTgtOutFld;
    QPushButton* btnTgtMrkRef;
    QCheckBox* chkFileDlgDsp;
    QLabel* stxtStgPos;
    TUpDown* upd_spos;

    QPushButton* btnClose;

public slots:
    // Escape, the title bar's close and the window manager's close key do what btnClose does.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildTab1();
    void buildTab2();
    void buildTab3();
    // Every save ends here, whether it went through, was refused or failed only at the folder's
    // sync (the file then holds the new text): `show` sets the controls and their process-wide
    // values from the file as the opening reads it, or from none where the file cannot be read,
    // so that the window and the program show and use what the file holds; then a failed save is
    // reported.
    void showSaved(bool saved, const std::function<void(const std::optional<OptionForm>& file)>& show);
    // Writes one key; false when it could not be written.
    bool writeKey(const QString& section, const QString& key, const QString& value);
    // The settings file as the opening reads it, or none when it cannot be read.
    std::optional<OptionForm> fileForm() const;
    // A failed save shows the box that names the settings file and why it could not be written,
    // and, with `shown`, that the window shows what the file holds.
    void reported(bool ok, bool shown);
    // A check box's key: "1" when on, `off` otherwise. The box then shows what the file holds
    // (`field` of its form); that value is returned.
    bool writeSwitch(QCheckBox* box, const char* section, const char* key, bool on, const QString& off,
                     bool OptionForm::*field);
    // A press of the arrow upDown: its process-wide value then as the file holds it, shown.
    void pressArrow(const ArrowKey& arrow, const TUpDown* upDown, int steps, int OptionForm::*field, int& global,
                    void (TfrOption::*show)());
    // Sets controls from code with no handler storing anything.
    void quietly(const std::function<void()>& change);
    // A rating switch: the value, its key ("1" or "0") and the warning.
    void ratingSwitch(QCheckBox* box, bool& value, const RatingSwitch& sw);
    void setChbLook(bool ticked);
    // gYsMark and the mark boxes := mark(1..8), the open windows told of a change (MarkNews).
    void showMarks(const std::function<QString(int n)>& mark);
    // The local track-condition table and its red texts when it is not there.
    void showChFile(const QString& file, bool missing);
    // gMarkNum in its arrow and text, the marks above it unavailable.
    void showMarkCount();
    void showStgPos();
    // Marks above gMarkNum unavailable, the others available.
    void Dsp_MarkCount();
    void Rfs_Opn_Shutuba();
    void Sel_MrkRdb(int n);
    void Dsp_MrkSel();

    OptionFile m_file;
    const ArrowKey m_spos{"APP_SET", "stgpos", -5, 5, 0};
    const ArrowKey m_ymkNum{"YS_MARK", "mxnm", 2, 8, 8};
    // ren_rate, fuk_rate and kako_mode (list index + 1).
    CloseKey m_close[3] = {{"ren_rate", 0, 0, {}}, {"fuk_rate", 0, 0, {}}, {"kako_mode", 0, 0, {}}};
    int m_kakoIndex = 0; // the past-run colouring shown
    int m_V = 0; // JV-Link's version
    const QEvent* m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyTarget;
};

// The folder dialog: title, the folder preselected (when longer than one character), the
// dialog's top-left corner ((-1, -1): the platform's place). The chosen folder, or empty text.
QString Sel_Folder(QWidget* owner, const QString& title, const QString& start, QPoint topLeft);
