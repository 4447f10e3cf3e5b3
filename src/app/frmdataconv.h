#pragma once
// The conversion window: a modal dialog that the start-up opens over a store of the older
// format. It runs the conversion (app/dataconv.h) and shows its log and progress; it closes only
// through its own close button, never while a run goes on.
#include "app/dataconv.h"
#include "platform/eventpump.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TJVLink;

class TfrmDataConv : public QDialog, public DataConvView {
    Q_OBJECT
public:
    TfrmDataConv(TJVLink& jv, QWidget* parent = nullptr);

    void btnExecClick();
    void btnCancelClick();
    void btnCloseClick();

    // DataConvView.
    void addLog(const QString& line) override;
    void setBar(Bar bar, int position, int maximum) override;
    int barPosition(Bar bar) const override;
    int barMaximum(Bar bar) const override;
    void pump() override;
    void message(const QString& text) override;

    // Esc and the window manager's close do nothing: the close button ends the window.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void setLabels(const QString& first, const QString& second, const QColor& color);
    QProgressBar* bar(Bar b) const { return b == Bar::DataDone ? pgb_DataDone : pgb_FileExc; }

    DataConv m_conv;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* mem_Msg = nullptr;
    QProgressBar* pgb_DataDone = nullptr;
    QProgressBar* pgb_FileExc = nullptr;
    QPushButton* btnExec = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    struct BarState {
        int position = 0;
        int maximum = 0;
    };
    BarState m_bars[2];
    bool m_closing = false;
    // Events are handed to the event loop at most every 25 ms while the conversion works.
    eventpump::Throttled m_pump{25};
};
