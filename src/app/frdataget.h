#pragma once
// The registration window: the MDI child from which the user fills the store from the data
// service. Its first tab runs the setup or the normal update; the four other tabs hold the period
// adds. The window shows what the runs report through its RegistView side.
#include "app/regist_form.h"
#include "app/regist_view.h"
#include "platform/eventpump.h"
#include "platform/ui/mdichild.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class RegistRuns;
class TPageControl;
class TTabSheet;
struct AddRange;
struct DataGetForm;

class TfrDataGet : public TMdiChild, public RegistView {
    Q_OBJECT
public:
    // Creates the window with its owner (the top window) and runs its creation.
    explicit TfrDataGet(QWidget* owner);
    ~TfrDataGet() override;

    // Event handlers.
    void btnCloseClick();
    void btnDataAddClick();
    void btnCancelClick();
    void btnAddStartClick();
    void btnAddStart3Click();
    void btnAddStart4Click();
    void btnAddStart5Click();
    void btnAddCancelClick();
    void chkBldSkipClick();
    void chkSlpSkipClick();
    void chkWdSkipClick();
    void tmrDownloadTimer();
    void tmrBabaUpdTimer();

    // RegistView.
    void setText(RegTab tab, RegText which, const QString& text) override;
    QString text(RegTab tab, RegText which) const override;
    void setStatus(RegTab tab, const QString& text, RegColor color) override;
    void setBar(RegBar bar, int position, int maximum) override;
    int barPosition(RegBar bar) const override;
    int barMaximum(RegBar bar) const override;
    void addLog(RegTab tab, const QString& line) override;
    void clearLog(RegTab tab) override;
    bool logContains(RegTab tab, const QString& text) const override;
    void setDownloadTimer(bool on) override;
    bool downloadTimer() const override;
    void setBabaTimer(bool on) override;
    bool babaTimer() const override;
    void pump() override;
    void message(const QString& text, RegIcon icon) override;
    QDate setupDate() const override;
    void setSetupDateEnabled(bool on) override;
    void setupFinished(bool blodSkip, bool slopSkip, bool woodSkip) override;
    void trainingStartMoved(const QString& spec, const QDate& start) override;
    void setBreedingAddEnabled(bool on) override;
    void addStartMoved(RegTab tab, const QDate& start) override;
    void skipOptionHidden(RegTab tab) override;

protected:
    bool FormCloseQuery() override;

private:
    // The controls of one tab.
    struct Tab {
        TTabSheet* sheet = nullptr;
        QLabel* kind = nullptr;
        QLabel* status = nullptr;
        QLabel* start = nullptr;
        QLabel* end = nullptr;
        QLabel* count = nullptr;
        QLabel* fileLabel = nullptr;
        QLabel* readFile = nullptr;
        QLabel* execRecord = nullptr;
        QPlainTextEdit* memo = nullptr;
        QPushButton* startButton = nullptr;
        QPushButton* cancelButton = nullptr;
        QDateEdit* picker = nullptr; // add tabs with a range
        QLabel* addEnd = nullptr;
        QLabel* dtStart = nullptr;
    };
    struct Bar {
        QProgressBar* bar = nullptr;
        int position = 0;
        int maximum = 0;
    };
    struct RunLocks {
        QList<QWidget*> disabled;
        QList<QWidget*> enabled;
    };

    void buildControls();
    void FormCreate();
    void applyForm(const DataGetForm& f);
    void setRange(Tab& t, const AddRange& r);
    void freezeOption(QCheckBox* box, QLabel* label, bool checked);
    void hideOption(QCheckBox* box, QLabel* label);
    void writeSkip(QCheckBox* box, const char* key);
    void runFrame(RegTab tab);
    RunLocks runLocks(RegTab tab);
    void showBreedingNotes(bool skipped);
    // The note on a data folder that is not the store the settings describe (hidden otherwise).
    void showStoreNote(StoreSetup state);
    // The window's height within the frame's client area, down to what its controls need.
    void fitFrame();
    QLabel* textLabel(RegTab tab, RegText which) const;
    Tab& tab(RegTab t) { return m_tabs[int(t) - 1]; }
    const Tab& tab(RegTab t) const { return m_tabs[int(t) - 1]; }

    std::unique_ptr<RegistRuns> m_runs;
    Tab m_tabs[5];
    Bar m_bars[3];
    QPushButton* btnClose = nullptr;
    QLabel* lbl_FileCnt = nullptr;
    QLabel* lblDownload = nullptr;
    QLabel* lblRead = nullptr;
    QDateEdit* dtp_start_date = nullptr;
    QCheckBox* chkBldSkip = nullptr;
    QCheckBox* chkSlpSkip = nullptr;
    QCheckBox* chkWdSkip = nullptr;
    QLabel* lbl_BldSkip = nullptr;
    QLabel* lbl_SlpSkip = nullptr;
    QLabel* lbl_WdSkip = nullptr;
    QLabel* lbl_AddFin = nullptr;
    QLabel* lbl_AddFin2 = nullptr;
    QLabel* lbl_NoAdd = nullptr;
    QLabel* lbl_NoAdd2 = nullptr;
    QLabel* lbl_StoreNote = nullptr; // a data folder that is not the settings' store, told
    QScrollArea* m_storeNoteArea = nullptr; // lbl_StoreNote, scrolled where the window is short
    QTimer* tmrDownload = nullptr;
    QTimer* tmrBabaUpd = nullptr;
    TPageControl* PageControl1 = nullptr;
    // Events are handed to the event loop at most every 25 ms while a run reads: often enough for
    // the cancel buttons and timers, rarely enough that repainting does not slow the reading.
    eventpump::Throttled m_pump{25};
    // A run is going on; a close asked for meanwhile stops it and closes the window at its end.
    bool m_running = false;
    bool m_closeAfterRun = false;
};

// The registration window while it exists (at most one: it disables its menu command).
extern TfrDataGet* frDataGet;
