#pragma once
// The program as at start: every window registered, the local JV-Link stand-in over a small
// generated feed, menu commands run as a user runs them.
#include "../app/app_fixture.h"
#include "../racecard/grid_support.h"

#include "app/frdataget.h"
#include "generator.h"
#include "main/program_windows.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "racecard/racecard_dclr.h"
#include "store/glb_dclr.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <set>

struct Command {
    const char* item;
    const char* window;
};
// The window each command of the main menu opens.
const Command kCommands[] = {
    {"mnuRcSel", "TfrRcSel"},        {"mnuGrdList", "TfrGrcList"},   {"mnuWFList", "TfrWFList"},
    {"mnuChiGrd", "TfrChiGrd"},      {"mnuYosoShu", "TfrShkMain"},   {"mnuCsvOut", "TfrCsvWrite"},
    {"mnuHtmOut", "TfrHtmWrite"},    {"mnuPdfOut", "TfrPdfWrite"},   {"mnuUmaSch", "TfrUmaSch"},
    {"mnuRceSch", "TfrRceSch"},      {"mnuSkdSch", "TfrSkdSch"},     {"mnuRecList", "TfrRecList"},
    {"mnuKshList", "TfrKshList"},    {"mnuChoList", "TfrChoList"},   {"mnuBnuList", "TfrBnList"},
    {"mnuBreList", "TfrBrList"},     {"mnuHcList", "TfrHcList"},     {"mnuWcList", "TfrWcList"},
    {"mnuMvList", "TfrMvList"},      {"mnuSalesList", "TfrSales"},   {"mnuShuList", "TfrSbList"},
    {"mnuSetJVL", "JVLinkSettingsDialog"}, {"mnuOptWnd", "TfrOption"}, {"mnuSetUp", "TfrDataGet"},
    {"mnuBabaUpd", "TfrBabaUpd"},    {"mnuBabaUpdDate", "TfrBbUpdrg"}, {"mnuChiEdt", "TfrChiHkn"},
    {"mnuChDtWd", "TfrChDtWd"},      {"mnuSBmake", "TfrSmbDtMk"},   {"mnuVersion", "TfrVerInfo"},
};
// Commands left out: the exit, and those that hand a page to the desktop or fetch from the web
// host (the support page, the newest version); the help page is missing here, so it does nothing.
const std::set<QString> kNotRun = {"mnuExit", "mnuOpenSite", "mnuNewVer", "mnuHelpFile"};

class ProgramFlow : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerProgramWindows();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        for (const Command& c : kCommands)
            TfrTop::setWindowOpener(QString::fromLatin1(c.window), nullptr);
        TfrTop::setWindowOpener(QStringLiteral("TfrMain"), nullptr);
    }
    // A small feed of the race week up to 2024-06-02 in the program folder; no command may reach
    // a real web host.
    jvgen::FeedSummary makeFeed()
    {
        jvgen::Options o;
        o.out = home.path() + QStringLiteral("jvfeed/");
        o.from = QDate(2024, 5, 26);
        o.to = QDate(2024, 6, 2);
        o.seed = 5;
        o.scale = 0.2;
        writeIni({QStringLiteral("[APP_SET]"), QStringLiteral("webhost=http://127.0.0.1:9")});
        return jvgen::generateFeed(o);
    }
    // Starts the program over makeFeed() and registers the feed from the menu, as the setup run.
    void startRegistered()
    {
        makeFeed();
        top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
        ASSERT_TRUE(top->FormCreate());
        show();
        runRegistration();
    }
    // Runs the first tab of the registration window: the setup the first time, then the normal
    // update, which also reads the special registrations.
    void runRegistration()
    {
        top->menuItem(QStringLiteral("mnuSetUp"))->trigger();
        ASSERT_NE(frDataGet, nullptr);
        frDataGet->findChild<QPushButton*>(QStringLiteral("btnDataAdd"))->click();
        frDataGet->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        settle();
    }
    // A window that closes only by its own close button is closed by it.
    static void closeDialog(QDialog* d)
    {
        if (auto* close = d->findChild<QPushButton*>(QStringLiteral("btnClose")); close && close->isEnabled())
            close->click();
        else
            d->reject();
    }
    static void settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W>
    W* child() const
    {
        W* found = nullptr;
        for (TMdiChild* c : top->MDIChildren())
            if (auto* w = qobject_cast<W*>(c))
                found = w;
        return found;
    }
    QStringList childClasses() const
    {
        QStringList out;
        for (TMdiChild* c : top->MDIChildren())
            out << QString::fromLatin1(c->metaObject()->className());
        return out;
    }
    // Runs a menu command; returns the classes of the windows it opened: new MDI children, and
    // modal dialogs, which are closed as soon as they show.
    QStringList run(const QString& item)
    {
        QAction* a = top->menuItem(item);
        if (!a)
            return {QStringLiteral("(no such item)")};
        const QStringList before = childClasses();
        QStringList opened;
        const ModalCloser closer([&opened](QDialog* d) { opened << QString::fromLatin1(d->metaObject()->className()); });
        a->setEnabled(true); // the export commands follow the active card
        a->trigger();
        QApplication::processEvents();
        QStringList after = childClasses();
        for (const QString& c : before)
            after.removeOne(c);
        return opened + after;
    }

    // While it lives, every modal dialog that shows is handed to `seen`, then closed.
    class ModalCloser {
    public:
        explicit ModalCloser(std::function<void(QDialog*)> seen)
        {
            m_watch.setInterval(10);
            QObject::connect(&m_watch, &QTimer::timeout, [seen = std::move(seen)] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                seen(d);
                closeDialog(d);
            });
            m_watch.start();
        }

    private:
        QTimer m_watch;
    };
};
