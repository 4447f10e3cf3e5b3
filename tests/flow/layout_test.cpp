// Every window of the program over a registered feed, swept for controls that leave the room their
// parent gives them and for text that does not fit where it is drawn (layout_check.h). Clippings
// the layouts intend are listed by window and place; any other overflow fails. Each MDI child is
// maximised once too: it fills the area or stays in its frame.
#include "layout_check.h"
#include "program_fixture.h"

#include "platform/ui/filechoice.h"
#include "platform/ui/japanese.h"
#include "platform/ui/tabsheet.h"
#include "racecard/frchigrd.h"
#include "racecard/frmain.h"
#include "racecard/frrcsel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMap>
#include <QMdiArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <iostream>

namespace {

// Every window of the program, each of which the sweep opens. For an MDI child, where it opens and
// its size: the outer size where the window sets its height and width when it is created, else the
// client area of its form. Windows opened from the race card (at 5, 5) place themselves by it.
// Dialogs place themselves.
struct Design {
    const char* window;
    bool outer = false;
    QRect rect = {};
};
const Design kDesign[] = {
    {"TfrRcSel", false, {1, 1, 466, 611}},     {"TfrMain", true, {5, 5, 992, 640}},
    {"TfrWinF", true, {50, 50, 630, 350}},     {"TfrUmaRes", true, {25, 25, 915, 590}},
    {"TfrKishu", true, {55, 25, 520, 588}},    {"TfrChokyo", true, {55, 25, 520, 588}},
    {"TfrSbData", true, {30, 30, 915, 475}},   {"TfrBnData", true, {30, 30, 700, 548}},
    {"TfrBrData", true, {30, 30, 700, 548}},   {"TfrCrsDsp", true, {55, 55, 603, 290}},
    {"TfrGrcList", true, {10, 10, 548, 534}},  {"TfrWFList", true, {1, 1, 1072, 495}},
    {"TfrChiGrd", true, {10, 10, 650, 455}},   {"TfrShkMain", false, {5, 5, 631, 614}},
    {"TfrUmaSch", true, {30, 30, 868, 536}},   {"TfrRceSch", true, {30, 30, 801, 572}},
    {"TfrSkdSch", true, {30, 30, 874, 536}},   {"TfrRecList", true, {10, 10, 674, 574}},
    {"TfrKshList", true, {50, 50, 705, 530}},  {"TfrChoList", true, {50, 50, 705, 530}},
    {"TfrBnList", true, {30, 30, 785, 467}},   {"TfrBrList", true, {30, 30, 785, 467}},
    {"TfrHcList", true, {15, 15, 882, 482}},   {"TfrWcList", true, {15, 15, 1165, 482}},
    {"TfrMvList", true, {50, 50, 785, 482}},   {"TfrSales", true, {15, 15, 992, 575}},
    {"TfrSbList", true, {20, 20, 723, 480}},   {"TfrDataGet", false, {10, 10, 564, 594}},
    {"TfrOption"},   {"JVLinkSettingsDialog"}, {"TfrBabaUpd"},   {"TfrBbUpdrg"},  {"TfrChiHkn"},
    {"TfrChDtWd"},   {"TfrSmbDtMk"},           {"TfrVerInfo"},   {"TfrNvDwn"},    {"TfrmDataConv"},
    {"TfrCsvWrite"}, {"TfrHtmWrite"},          {"TfrPdfWrite"},  {"TfrmDtList"},  {"TfrUserYoso"},
    {"TfrChjEdt"},   {"QFileDialog"},
};

// The widest values of data columns, which the sweep's small store may not hold: each is written
// into the first data row of its grid before the window is swept, so that the sweep sees it
// every time. Names of grids below a page are given with the page ("TabSheet3/stgUmaList").
struct Widest {
    const char* window;
    const char* grid;
    int col;
    const char* text;
};
const Widest kWidest[] = {
    {"TfrMain", "stgUmaList", 16, "123.4"},   // win odds of 100 and more
    {"TfrMain", "stgUmaList", 19, "+10"},     // a weight change of two digits
    {"TfrMain", "stgUmaList", 40, "15.7"},    // an average corner of 10 and more
    {"TfrMain", "stgUmaList", 42, "105"},     // an index of three digits
    {"TfrMain", "stgUmaList", 46, "23月"},    // an interval of two-digit months
    {"TfrMain", "stgUmaList", 4, "ブレイブダッシュ"}, // the silks grid shows it in half-width letters
    {"TfrMain", "stgKako", 30, "基:60 騎:Ａ\r\n父:-- BM:Ｂ"}, // the newcomer summary
    {"TfrMain", "stgSubList4", 18, "株式会社ノースヒルズマネジメント"},
    {"TfrUmaSch", "stgUmaList", 23, "株式会社ノースヒルズマネジメント"},
    {"TfrUmaRes", "stgRc_rireki", 3, "ｺｻ"},    // 小雨 as the history shows it
    {"TfrUmaRes", "TabSheet3/stgUmaList", 0, "(ジャンプオーシャンの2023)"},
    {"TfrUmaRes", "TabSheet3/stgUmaList", 23, "株式会社ノースヒルズマネジメント"},
    {"TfrSbData", "TabSheet2/stgUmaList", 0, "(ジャンプオーシャンの2023)"},
    {"TfrRceSch", "stgRaceList", 6, "ｺｻ"},
    {"TfrRecList", "stgRecList", 32, "佐々木雄一"}, // a jockey's full name of five characters
    // A short race name of ten full-width characters, the most its field holds.
    {"TfrGrcList", "stgRcList", 5, "東京大賞典全日本優駿"},
    {"TfrmDtList", "stgRcDateList", 5, "東京大賞典全日本優駿"},
};

// Search windows show their grid only after a search: the sweep runs one with the conditions the
// window starts with.
const char* const kSearches[] = {"TfrRceSch", "TfrUmaSch", "TfrSkdSch"};

// The grid of a window by its name, under the page named before it when one is.
StringGrid* gridOf(QWidget* window, const QString& path)
{
    const QStringList parts = path.split(u'/');
    for (StringGrid* g : window->findChildren<StringGrid*>(parts.last())) {
        if (parts.size() == 1)
            return g;
        for (QWidget* p = g->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->objectName() == parts.first())
                return g;
    }
    return nullptr;
}

void writeWidest(const QString& window, QWidget* w)
{
    for (const Widest& v : kWidest) {
        if (window != QLatin1String(v.window))
            continue;
        StringGrid* g = gridOf(w, QString::fromLatin1(v.grid));
        ASSERT_NE(g, nullptr) << v.window << ' ' << v.grid;
        if (g->RowCount() < 2)
            g->setRowCount(2);
        g->setCells(v.col, 1, QString::fromUtf8(v.text));
    }
}

struct Accepted {
    const char* window;
    const char* place;
};
// Texts that cannot show whole in the width their column or control is given, with the cell
// margins the painters use (a header one or two pixels in, data flush with its aligned edge):
// widths in pixels, what the text needs in the metric-compatible fonts after the slash.
const Accepted kAccepted[] = {
    // Headings: "枠" 10/13, "PC" and "US" 13/17, "増減" 22/25; the odds table's "PC" and "US"
    // 16/17; the race list's "WIN5" 23/31, "取除" and "騎変" 23/25; the market list's "開始日"
    // 35/38, "取齢" 25/26.
    {"TfrMain", "frMainClient/pgcMain/tbsMain/stgUmaList col 0"},
    {"TfrMain", "frMainClient/pgcMain/tbsMain/stgUmaList col 2"},
    {"TfrMain", "frMainClient/pgcMain/tbsMain/stgUmaList col 3"},
    {"TfrMain", "frMainClient/pgcMain/tbsOdds/stgTanfuku col 2"},
    {"TfrMain", "frMainClient/pgcMain/tbsOdds/stgTanfuku col 3"},
    {"TfrMain", "frMainClient/pgcMain/tbsChokyo/stgSubList3 col 16"},
    {"TfrRcSel", "frRcSelClient/pgcRcSel/tbsShutu/stgRcList col 12"},
    {"TfrRcSel", "frRcSelClient/pgcRcSel/tbsShutu/stgRcList col 13"},
    {"TfrRcSel", "frRcSelClient/pgcRcSel/tbsShutu/stgRcList col 14"},
    {"TfrSales", "stgSalesList col 2"},
    {"TfrSales", "stgSalesList col 6"},
    // Values (kWidest): an owner name of 16 characters in the race card's 150/172, the horse
    // search's and the horse window's sibling list's 156, a horse name of eleven half-width letters
    // at 11 pixels in the silks grid's 50/60 (the longest names take 18), the newcomer summary's
    // lines in the 37-pixel slots of the first past-run layout/66 (the wider layouts show them
    // whole).
    {"TfrMain", "frMainClient/pgcMain/tbsMain/pgcKaiFuku/tbsFuku/dgrFuku col 3"},
    {"TfrMain", "frMainClient/pgcMain/tbsMain/stgKako col 30"},
    {"TfrMain", "frMainClient/pgcMain/tbsBnu/stgSubList4 col 18"},
    {"TfrUmaSch", "stgUmaList col 23"},
    {"TfrUmaRes", "pgcUList/TabSheet3/stgUmaList col 23"},
    // The record list's jockey column: a full name of five characters in 55/59.
    {"TfrRecList", "stgRecList col 32"},
    // An unnamed foal's "(dam's name の year)" in the fixed-pitch horse lists' 150-pixel name
    // column: with a dam's name of nine characters it takes 156.
    {"TfrUmaRes", "pgcUList/TabSheet3/stgUmaList col 0"},
    {"TfrSbData", "pgcUList/TabSheet2/stgUmaList col 0"},
};

std::string rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// `window` is a class, or a class and a kind of its windows after a blank.
bool accepted(const QString& window, const TextOverflow& o)
{
    for (const Accepted& a : kAccepted)
        if (window.section(u' ', 0, 0) == QLatin1String(a.window) && o.place() == QLatin1String(a.place))
            return true;
    return false;
}

class LayoutSweep : public ProgramFlow {
protected:
    // The program's Japanese, which the toolkit's own dialogs speak too. The toolkit's file dialog
    // keeps its columns in settings that every program built on the toolkit shares: the sweep
    // keeps them in its own folder, so that it neither reads what another run left nor leaves
    // anything.
    void SetUp() override
    {
        ProgramFlow::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("config"));
        m_translator = installJapaneseLocale();
    }
    void TearDown() override
    {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        QLocale::setDefault(m_locale);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        ProgramFlow::TearDown();
    }
    const QLocale m_locale;
    QTranslator* m_translator = nullptr;

    // Sweeps a window once per class, or once per class and `kind` where a class lays out its
    // windows by kind; the first window stands for the others.
    void sweep(QWidget* w, const QString& kind = QString())
    {
        if (!w)
            return;
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        const QString key = sweptAs(cls, kind);
        if (m_found.contains(key))
            return;
        QApplication::processEvents();
        if (auto* c = qobject_cast<TMdiChild*>(w); c && kind.isEmpty())
            checkPlacement(cls, c);
        if (std::find(std::begin(kSearches), std::end(kSearches), cls) != std::end(kSearches)) {
            w->findChild<QPushButton*>(QStringLiteral("btnStart"))->click();
            QApplication::processEvents();
        }
        if (auto* files = qobject_cast<QFileDialog*>(w))
            waitForListing(files);
        writeWidest(cls, w);
        m_found[key] = sweepWindow(w);
        if (auto* c = qobject_cast<TMdiChild*>(w); c && kind.isEmpty())
            checkMaximise(cls, c);
    }

    // Runs `action` and sweeps what it opens: modal dialogs while they show, then new MDI children
    // and new top-level dialogs, as of `kind`; the new windows are closed again unless `keep`.
    void sweepOpened(const std::function<void()>& action, bool keep = false, const QString& kind = QString())
    {
        const QList<TMdiChild*> before = top->MDIChildren();
        const QWidgetList tops = QApplication::topLevelWidgets();
        {
            const ModalCloser closer([this](QDialog* d) { sweep(d); });
            action();
        }
        QApplication::processEvents();
        QList<QWidget*> opened;
        for (TMdiChild* c : top->MDIChildren())
            if (!before.contains(c))
                opened << c;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!tops.contains(w) && qobject_cast<QDialog*>(w) && w->isVisible())
                opened << w;
        for (QWidget* w : opened) {
            sweep(w, kind);
            if (keep)
                continue;
            // A window that refuses the close request closes by its own close button.
            const QPointer<QWidget> guard = w;
            w->close();
            if (guard && guard->isVisible())
                guard->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        }
        settle();
    }

    // Waits until a file dialog lists what its folder holds under its filter, and handles what the
    // listing signalled.
    static void waitForListing(QFileDialog* files)
    {
        auto* model = files->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QString folder = files->directory().absolutePath();
        const qsizetype entries =
            QDir(folder).entryList(model->nameFilters(), QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot).size();
        QElapsedTimer waited;
        waited.start();
        while (model->rowCount(model->index(folder)) < entries && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(model->rowCount(model->index(folder)), entries) << folder.toStdString();
        QApplication::processEvents();
    }

    // What the sweep of a window of `cls` and `kind` is found under.
    static QString sweptAs(const QString& cls, const QString& kind)
    {
        return kind.isEmpty() ? cls : cls + QStringLiteral(" (") + kind + u')';
    }

    // Place, size and icon of an MDI child against its design.
    static void checkPlacement(const QString& cls, TMdiChild* w)
    {
        SCOPED_TRACE(cls.toStdString());
        const Design* d = std::find_if(std::begin(kDesign), std::end(kDesign),
                                       [&](const Design& e) { return cls == QLatin1String(e.window); });
        ASSERT_TRUE(d != std::end(kDesign) && d->rect.isValid()) << "no design size";
        EXPECT_EQ(w->pos(), d->rect.topLeft());
        EXPECT_EQ(d->outer ? w->size() : w->widget()->size(), d->rect.size());
        EXPECT_FALSE(QApplication::windowIcon().isNull());
        EXPECT_EQ(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    // Maximised, a window's content reaches the area's right and bottom edges; a window whose
    // content keeps its size offers no maximise and, maximised anyway (as the area maximises the
    // window it activates while another is maximised), stays in its frame. Either way it comes back
    // to its normal place.
    static void checkMaximise(const QString& cls, TMdiChild* w)
    {
        SCOPED_TRACE(cls.toStdString());
        const QRect normal = w->geometry();
        w->showMaximized();
        QApplication::processEvents();
        if (w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) {
            EXPECT_TRUE(w->isMaximized());
            QWidget* area = w->mdiArea()->viewport();
            const QRect room = area->rect();
            const QRect content = w->widget()->childrenRect().translated(w->mapTo(area, w->widget()->pos()));
            EXPECT_GE(content.right(), room.right() - kFillMargin) << rectText(content) << " in " << rectText(room);
            EXPECT_GE(content.bottom(), room.bottom() - kFillMargin) << rectText(content) << " in " << rectText(room);
        } else {
            EXPECT_FALSE(w->isMaximized()) << "maximised without filling the area";
        }
        w->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(rectText(w->geometry()), rectText(normal));
    }
    // What a maximised window may leave free at its right and bottom edges.
    static constexpr int kFillMargin = 8;

    QMap<QString, WindowFindings> m_found;
};

TEST_F(LayoutSweep, EveryWindowShowsItsControlsAndTextsWhole)
{
    const appclock::FixedNow evening(QDateTime(QDate(2024, 6, 2), QTime(20, 0)));
    startRegistered();
    runRegistration(); // the normal update brings the special registrations

    sweepOpened([&] { top->menuItem(QStringLiteral("mnuRcSel"))->trigger(); }, true);
    QPointer<TfrRcSel> list = child<TfrRcSel>();
    ASSERT_TRUE(list);
    sweepOpened([&] { list->btnDList->click(); });
    if (list->btnWin5->isEnabled())
        sweepOpened([&] { list->btnWin5->click(); });
    sweepOpened([&] { doubleClickCell(list->stgRcList, 6, 3); }, true);
    QPointer<TfrMain> card = child<TfrMain>();
    ASSERT_TRUE(card);

    // The detail windows the card opens: horse, jockey, trainer, sire, broodmare, owner, breeder,
    // the user's mark and the course map.
    const std::pair<StringGrid*, int> cells[] = {
        {card->stgSubList1, 4}, {card->stgUmaList, 9},   {card->stgUmaList, 13}, {card->stgSubList1, 14},
        {card->stgSubList1, 16}, {card->stgSubList1, 21}, {card->stgSubList1, 24}, {card->stgUmaList, 3},
    };
    for (const auto& [grid, col] : cells)
        sweepOpened([&, grid = grid, col = col] { card->Opn_Card_Cell(grid, col, 1); });
    if (card->btnCrsDsp->isEnabled())
        sweepOpened([&] { card->btnCrsDsp->click(); });

    for (const Command& c : kCommands)
        sweepOpened([&] {
            QAction* a = top->menuItem(QString::fromLatin1(c.item));
            a->setEnabled(true); // the export commands follow the active card
            a->trigger();
        });
    // The windows no menu command opens: the conversion to the new data form (at a start that
    // finds old data) and the newest-version download (its host refuses here).
    for (const char* w : {"TfrmDataConv", "TfrNvDwn"})
        sweepOpened([&] { top->openWindow(QString::fromLatin1(w)); });

    // The local graded race window over the generated race file: its race file dialog in the
    // file's folder, the race's card and the entrant editor.
    sweepOpened([&] { top->menuItem(QStringLiteral("mnuChiGrd"))->trigger(); }, true);
    QPointer<TfrChiGrd> chi = child<TfrChiGrd>();
    ASSERT_TRUE(chi);
    const QFileInfoList raceFiles =
        QDir(home.path() + QStringLiteral("chigrd")).entryInfoList({QStringLiteral("*.rfl")});
    ASSERT_FALSE(raceFiles.isEmpty());
    {
        const FileChoiceInterceptor choice(raceFiles[0].filePath());
        chi->btnLoad->click();
    }
    sweepOpened([&] { chi->btnLoad->click(); });
    sweepOpened([&] { chi->btnEntry->click(); }, false, QStringLiteral("local graded race"));
    EXPECT_TRUE(m_found.contains(sweptAs(QStringLiteral("TfrMain"), QStringLiteral("local graded race"))));
    sweepOpened([&] { chi->btnKsCh->click(); });

    // Every other kind of race card: each past-run layout, of a race and of a special
    // registration.
    const int kakoMode = gKakoMode;
    for (const bool toku : {false, true})
        for (int mode = 1; mode <= 4; ++mode) {
            if (!toku && mode == kakoMode)
                continue; // the card above
            gKakoMode = mode;
            const QString kind = (toku ? QStringLiteral("special registration") : QStringLiteral("race"))
                                 + QStringLiteral(", past-run layout ") + QString::number(mode);
            list->pgcRcSel->setCurrentWidget(toku ? list->tbsToroku : list->tbsShutu);
            sweepOpened([&] {
                doubleClickCell(toku ? list->stgTkList : list->stgRcList, 6, toku ? 1 : 3);
                EXPECT_TRUE(frMain && frMain->isToku() == toku) << kind.toStdString();
            }, false, kind);
            EXPECT_TRUE(m_found.contains(sweptAs(QStringLiteral("TfrMain"), kind)))
                << kind.toStdString() << " not opened";
        }
    gKakoMode = kakoMode;

    // Every window of the table was opened, no control of one lies outside its room, and each
    // overflow is an accepted one.
    for (const Design& d : kDesign)
        EXPECT_TRUE(m_found.contains(QLatin1String(d.window))) << d.window << " not opened";
    int total = 0;
    for (auto it = m_found.cbegin(); it != m_found.cend(); ++it) {
        int own = 0;
        for (const ControlOutside& o : it.value().outside)
            ADD_FAILURE() << it.key().toStdString() << ' ' << o.control.toStdString() << " at " << rectText(o.rect)
                          << " leaves " << rectText(o.room);
        for (const TextOverflow& o : it.value().overflows) {
            const std::string line = it.key().toStdString() + ' ' + o.place().toStdString() + " \"" + o.text.toStdString()
                                     + "\" needs " + std::to_string(o.need) + (o.tall ? " px high, has " : " px, has ")
                                     + std::to_string(o.room);
            std::cout << "  " << line << '\n';
            if (!accepted(it.key(), o)) {
                ++own;
                ADD_FAILURE() << line;
            }
        }
        std::cout << "layout " << it.key().toStdString() << ": " << it.value().overflows.size() << " overflows, " << own
                  << " not accepted\n";
        total += int(it.value().overflows.size());
    }
    std::cout << "layout: " << m_found.size() << " windows, " << total << " overflows\n";
    // Every accepted clipping is still met: an entry whose text now fits has to go.
    for (const Accepted& a : kAccepted) {
        const QList<TextOverflow> found = m_found.value(QLatin1String(a.window)).overflows;
        EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(),
                                [&](const TextOverflow& o) { return o.place() == QLatin1String(a.place); }))
            << a.window << ' ' << a.place << " is accepted but fits";
    }
}

} // namespace
