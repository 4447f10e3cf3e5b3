#pragma once
// The browse windows on a top window with a scripted JV-Link, and race lines for their stores.
#include "details/details_fixture.h"
#include "lists/lists_dclr.h"
#include "platform/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPointer>

#include <initializer_list>
#include <optional>
#include <vector>

// The stored line (without CR LF) of a race record made of fields over a final JRA race's.
inline QByteArray raLine(const Fields& fields)
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", "20240101").set("Year", "2024").set("MonthDay", "0505").set("JyoCD", "05")
        .set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", "11");
    put(b, fields);
    return RA_Layout().buildLine(b.bytes().constData(), b.bytes().size()).chopped(2);
}

class ListWindowTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        registerListWindows();
    }
    void TearDown() override
    {
        for (const char* c : {"TfrGrcList", "TfrWFList", "TfrRceSch", "TfrChoList", "TfrWinF", "TfrSkdSch", "TfrUmaSch", "TfrSales"})
            TfrTop::setWindowOpener(QString::fromLatin1(c), nullptr);
        TfrWFList::markRater() = RaceRater();
        DetailWindowTest::TearDown();
    }

    // Runs a menu command and returns the window it made.
    template <class W>
    W* openFromMenu(const char* menuItem, W*& formVariable)
    {
        formVariable = nullptr;
        top->menuItem(QString::fromLatin1(menuItem))->trigger();
        QCoreApplication::processEvents();
        return formVariable;
    }
    QList<QAction*> windowMenu() const { return top->mnuWindow->actions(); }

    // A double-click in the middle of a cell, as the grid reports it (press, then double-click).
    static void dblClickCell(TBrowseForm* w, int col, int row)
    {
        StringGrid* g = w->browseGrid();
        const QRect r = g->CellRect(col, row);
        if (row >= g->FixedRows())
            g->setCurrentCell(col, row);
        w->gridDblClickAt(r.isEmpty() ? QPoint(-1, -1) : r.center());
    }
};

// A list window test at noon on 2024-07-20; the window classes named lose their opener after each
// test.
class DatedListTest : public DetailWindowTest {
protected:
    explicit DatedListTest(std::initializer_list<const char*> openers) : m_openers(openers) {}
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        registerListWindows();
        clock.emplace(QDateTime(QDate(2024, 7, 20), QTime(12, 0)));
    }
    void TearDown() override
    {
        clock.reset();
        for (const char* c : m_openers)
            TfrTop::setWindowOpener(QString::fromLatin1(c), nullptr);
        DetailWindowTest::TearDown();
    }

    std::optional<appclock::FixedNow> clock;

private:
    std::vector<const char*> m_openers;
};
