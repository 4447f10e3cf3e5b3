#pragma once
// A registration view without a window: it keeps what the runs show (texts, status, bars, log
// lines, message boxes) so that tests and benchmarks can run the runs and read the outcome.
#include "app/regist_view.h"

#include <QHash>
#include <QList>
#include <QStringList>

class RegistMemView : public RegistView {
public:
    struct Message {
        QString text;
        RegIcon icon;
    };
    struct Status {
        QString text;
        RegColor color = RegColor::Black;
    };

    void setText(RegTab tab, RegText which, const QString& text) override;
    QString text(RegTab tab, RegText which) const override;
    void setStatus(RegTab tab, const QString& text, RegColor color) override;
    void setBar(RegBar bar, int position, int maximum) override;
    int barPosition(RegBar bar) const override { return m_bars[int(bar)].position; }
    int barMaximum(RegBar bar) const override { return m_bars[int(bar)].maximum; }
    void addLog(RegTab tab, const QString& line) override { m_logs[tab].append(line); }
    void clearLog(RegTab tab) override { m_logs[tab].clear(); }
    bool logContains(RegTab tab, const QString& text) const override;
    void setDownloadTimer(bool on) override { m_downloadTimer = on; }
    bool downloadTimer() const override { return m_downloadTimer; }
    void setBabaTimer(bool on) override { m_babaTimer = on; }
    bool babaTimer() const override { return m_babaTimer; }
    void pump() override { ++pumps; }
    void message(const QString& text, RegIcon icon) override { messages.append({text, icon}); }
    QDate setupDate() const override { return startDate; }
    void setSetupDateEnabled(bool on) override { startDateEnabled = on; }
    void setupFinished(bool blodSkip, bool slopSkip, bool woodSkip) override;
    void trainingStartMoved(const QString& spec, const QDate& start) override;
    void setBreedingAddEnabled(bool on) override { breedingAddEnabled = on; }
    void addStartMoved(RegTab tab, const QDate& start) override;
    void skipOptionHidden(RegTab tab) override;

    Status status(RegTab tab) const { return m_status.value(tab); }
    // Every status the tab showed, a repeat of the one before left out.
    QStringList statusesShown(RegTab tab) const { return m_statusesShown.value(tab); }
    QStringList log(RegTab tab) const { return m_logs.value(tab); }

    QDate startDate;
    bool startDateEnabled = true;
    int pumps = 0;
    QList<Message> messages;
    // The calls of the window-side events, one text per call ("setupFinished 1 0 1").
    QStringList events;
    bool breedingAddEnabled = false;

private:
    struct Bar {
        int position = 0;
        int maximum = 0;
    };
    // Texts above the tabs are kept under tab 0.
    static int textTab(RegTab tab, RegText which);

    QHash<int, QString> m_texts;
    QHash<RegTab, Status> m_status;
    QHash<RegTab, QStringList> m_statusesShown;
    QHash<RegTab, QStringList> m_logs;
    Bar m_bars[3];
    bool m_downloadTimer = false;
    bool m_babaTimer = false;
};
