// Every window of the program over a registered feed, swept for text that does not fit where it is
// drawn (layout_check.h). Clippings the layouts intend are listed by window and place; any other
// overflow fails.
#include "layout_check.h"
#include "program_fixture.h"

#include "racecard/frmain.h"
#include "racecard/frrcsel.h"

#include <QMap>

#include <iostream>

namespace {

// Where each MDI child opens and its size: the outer size where the window sets its height and
// width when it is created, else the client area of its form. Windows opened from the race card (at
// 5, 5) place themselves by it.
struct Design {
    const char* window;
    bool outer;
    QRect rect;
};
const Design kDesign[] = {
    {"TfrRcSel", false, {1, 1, 466, 611}},     {"TfrMain", true, {5, 5, 985, 640}},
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
};

struct Accepted {
    const char* window;
    const char* place;
};
// Clippings the layouts intend: columns and labels whose design width is narrower than their text,
// so that the original cut the same text at the same edge.
const Accepted kAccepted[] = {
    // Headings wider than their column: "枠" (10), "PC" and "US" (13, 16), "増減" (22), "WIN5",
    // "取除" and "騎変" (23), the market list's "開始日", "取齢" and "賞金(万円)".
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
    {"TfrSales", "stgSalesList col 15"},
    // Values of fixed columns: win odds of 100 and more in the 26-pixel odds column, a weight
    // change of two digits (18), an average corner of 10 and more (18), long owner names (150,
    // and 156 in the horse window's sibling list), long horse names in half-width letters in the
    // silks grid (50), and the sex-and-age column (30), which shows the race year as the age when
    // a record holder's birth year is unknown.
    {"TfrMain", "frMainClient/pgcMain/tbsMain/stgUmaList col 16"},
    {"TfrMain", "frMainClient/pgcMain/tbsMain/stgUmaList col 19"},
    {"TfrMain", "frMainClient/pgcMain/tbsMain/stgUmaList col 40"},
    {"TfrMain", "frMainClient/pgcMain/tbsMain/pgcKaiFuku/tbsFuku/dgrFuku col 3"},
    {"TfrMain", "frMainClient/pgcMain/tbsBnu/stgSubList4 col 18"},
    {"TfrUmaRes", "pgcUList/TabSheet3/stgUmaList col 23"},
    {"TfrRecList", "stgRecList col 28"},
    // An unnamed foal's "(dam's name の year)" in the fixed-pitch horse lists' 150-pixel name
    // column: with a dam's name of nine characters it takes 156.
    {"TfrUmaRes", "pgcUList/TabSheet3/stgUmaList col 0"},
    {"TfrSbData", "pgcUList/TabSheet2/stgUmaList col 0"},
    // The 15-pixel bold "m" placed 10 pixels from the right edge of its group.
    {"TfrShkMain", "GroupBox4/Label13"},
};

bool accepted(const QString& window, const TextOverflow& o)
{
    for (const Accepted& a : kAccepted)
        if (window == QLatin1String(a.window) && o.place() == QLatin1String(a.place))
            return true;
    return false;
}

class LayoutSweep : public ProgramFlow {
protected:
    // Sweeps a window once per class; the first window of a class stands for the others.
    void sweep(QWidget* w)
    {
        if (!w)
            return;
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        if (m_found.contains(cls))
            return;
        QApplication::processEvents();
        if (auto* c = qobject_cast<TMdiChild*>(w))
            checkPlacement(cls, c);
        m_found[cls] = windowOverflows(w);
    }

    // Runs `action` and sweeps what it opens: modal dialogs while they show, then new MDI children
    // and new top-level dialogs; the new windows are closed again unless `keep`.
    void sweepOpened(const std::function<void()>& action, bool keep = false)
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
            sweep(w);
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

    // Place, size and icon of an MDI child against its design.
    static void checkPlacement(const QString& cls, TMdiChild* w)
    {
        SCOPED_TRACE(cls.toStdString());
        const Design* d = std::find_if(std::begin(kDesign), std::end(kDesign),
                                       [&](const Design& e) { return cls == QLatin1String(e.window); });
        ASSERT_NE(d, std::end(kDesign)) << "no design size";
        EXPECT_EQ(w->pos(), d->rect.topLeft());
        EXPECT_EQ(d->outer ? w->size() : w->widget()->size(), d->rect.size());
        EXPECT_FALSE(QApplication::windowIcon().isNull());
        EXPECT_EQ(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    QMap<QString, QList<TextOverflow>> m_found;
};

TEST_F(LayoutSweep, EveryWindowShowsItsTextsWhole)
{
    const appclock::FixedNow evening(QDateTime(QDate(2024, 6, 2), QTime(20, 0)));
    startRegistered();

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
    // Every window of the size table was opened, and each overflow is an accepted one.
    for (const Design& d : kDesign)
        EXPECT_TRUE(m_found.contains(QLatin1String(d.window))) << d.window << " not opened";
    int total = 0;
    for (auto it = m_found.cbegin(); it != m_found.cend(); ++it) {
        int own = 0;
        for (const TextOverflow& o : it.value()) {
            const std::string line = it.key().toStdString() + ' ' + o.place().toStdString() + " \"" + o.text.toStdString()
                                     + "\" needs " + std::to_string(o.need) + (o.tall ? " px high, has " : " px, has ")
                                     + std::to_string(o.room);
            std::cout << "  " << line << '\n';
            if (!accepted(it.key(), o)) {
                ++own;
                ADD_FAILURE() << line;
            }
        }
        std::cout << "layout " << it.key().toStdString() << ": " << it.value().size() << " overflows, " << own
                  << " not accepted\n";
        total += int(it.value().size());
    }
    std::cout << "layout: " << m_found.size() << " windows, " << total << " overflows\n";
}

} // namespace
