/*
 * Builds the graded race list window on the shared browse form. buildControls creates and wires
 * the widgets, then FormCreate sets the layout, defaults and columns, fills the year box and runs
 * the first load. Ld_GrcList reads rows through Ld_GrcList_Rows while pumping events, and starts
 * again if the year or a kind changes during the read. Header clicks sort through the pair shared
 * by every instance. A double-click opens the race window from the hidden key in column 6, and a
 * right-click on columns 0 to 5 shows the race pop-up for that key.
 */
#include "lists/frgrclist.h"

#include "details/detail_form.h"
#include "lists/list_helpers.h"
#include "lists/race_popup.h"
#include "platform/ui/formkit.h"
#include "racecard/racecard_dclr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

TfrGrcList* frGrcList = nullptr;

namespace {

// Every instance is built with this pair's address, so all of them share one sort pair.
GridSort s_sortPair; // the class's working sort pair

// Entries with an empty title and width -1 hold values the handlers read, such as the race key in
// column 6.
constexpr BrowseColumn kColumns[kGrcCols] = {
    {u"日付", 60}, {u"", -1},     {u"場名", 30}, {u"", -1},   {u"RN", 25}, {u"レース名", 140},
    {u"", -1},     {u"格付", 35}, {u"", -1},     {u"年齢", 40}, {u"性別", 30}, {u"", -1},
    {u"距離", 40}, {u"状", 25},   {u"", -1},     {u"天", 30},  {u"", -1},     {u"頭", 25},
};

BrowseCellLook lookOf(int col)
{
    // Columns 0 (date) and 2 (course name) are centred; every other column is left-aligned.
    if (col == 0 || col == 2)
        return {Qt::AlignHCenter, 0, 9};
    return {Qt::AlignLeft, 1, 9};
}

} // namespace

TfrGrcList::TfrGrcList(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrGrcList")), &s_sortPair)
{
    buildControls();
    FormCreate();
}

TfrGrcList::~TfrGrcList()
{
    if (frGrcList == this)
        frGrcList = nullptr;
}

void TfrGrcList::buildControls()
{
    QWidget* client = makeClient();
    cboYear = makeYearBox(client);
    chkT01 = named(new QCheckBox(QStringLiteral("中央"), client), "chkT01");
    chkT01->setGeometry(110, 0, 50, 18);
    chkT02 = named(new QCheckBox(QStringLiteral("地方"), client), "chkT02");
    chkT02->setGeometry(164, 0, 50, 18);
    chkT03 = named(new QCheckBox(QStringLiteral("海外"), client), "chkT03");
    chkT03->setGeometry(218, 0, 50, 18);
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");
    stgRcList = named(new StringGrid(client), "stgRcList");
    popup = new TRacePopup(this);

    setCancelButton(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TfrGrcList::close);
    connect(stgRcList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) { stgRcListMouseDown(b, X, Y); });
    attachGrid(stgRcList, 1, lookOf);
}

void TfrGrcList::FormCreate()
{
    createFrame();
    btnClose->setGeometry(445, 0, 73, 17);
    addToWindowMenu();
    // The starting sort state is column 0 descending, and each load sets it again.
    setSortState({0, false});
    chkT01->setChecked(true);
    chkT02->setChecked(false);
    chkT03->setChecked(false);
    stgRcList->setGeometry(8, 22, 513, 445);
    setColumns(kColumns, kGrcCols, 15);
    cboYear->addItems(Grc_Year_List());
    // If the year list is empty, nothing is selected and the first load runs with an empty year.
    if (cboYear->count() > 0)
        cboYear->setCurrentIndex(0);
    Ld_GrcList();
    // Every change loads again; connected after the first load.
    connect(cboYear, &QComboBox::currentIndexChanged, this, &TfrGrcList::Ld_GrcList);
    for (QCheckBox* c : {chkT01, chkT02, chkT03})
        connect(c, &QCheckBox::clicked, this, &TfrGrcList::Ld_GrcList);
}

GrcKinds TfrGrcList::kinds() const
{
    return {chkT01->isChecked(), chkT02->isChecked(), chkT03->isChecked()};
}

void TfrGrcList::Ld_GrcList()
{
    // A call made while a load runs (a pump lets the click through) only marks a reload. The
    // running loop then picks it up.
    if (m_loading) {
        m_reloadWanted = true;
        return;
    }
    m_loading = true;
    std::vector<QStringList> rows;
    QString year;
    GrcKinds chosen;
    {
        // Not a locking run: the close is refused while it reads, nothing else is locked.
        DetailRun run(this, false);
        // Each pass reads the year and kinds again. The callback stops Ld_GrcList_Rows early once
        // the pump returns false or a newer choice has arrived.
        do {
            m_reloadWanted = false;
            ++m_loadsStarted;
            year = cboYear->currentText().trimmed();
            chosen = kinds();
            rows = Ld_GrcList_Rows(year, chosen, [&] { return run.pump() && !m_reloadWanted; });
        } while (run.form() && m_reloadWanted);
        // The form has gone, so the method returns without touching its widgets.
        if (!run.form())
            return;
    }
    // Cleared only after the read, so any request made during the read goes through
    // m_reloadWanted.
    m_loading = false;

    Put_Grid_Rows(stgRcList->model(), rows);
    // A fresh load resets the sort state before the loaded rows are sorted.
    setSortState({0, false});
    Srt_GrcList_Loaded(stgRcList->model());
    Set_Browse_Caption(Grc_Caption(year, chosen));
    stgRcList->viewport()->update();
}

void TfrGrcList::Srt_HeaderCol(int Col)
{
    // Grc_Default_Asc gives the first direction for a newly clicked column. The sort runs on the
    // grid's model, and the view is then redrawn.
    sortHolder().headerSort(Col, Grc_Default_Asc(Col), [this](GridSort s) { Srt_GrcList(stgRcList->model(), s); });
    stgRcList->viewport()->update();
}

void TfrGrcList::openCell(int, int ARow)
{
    Set_Opener_Pos(this);
    // Column 6 holds a key of date (8 characters), course code (2) and race number (2). For
    // example, "202405260512" gives date 20240526, course 05 and race 12.
    const QString key = stgRcList->Cells(6, ARow).trimmed();
    // A row without a key opens nothing.
    if (key.isEmpty())
        return;
    // These globals hand the race to the TfrMain window, together with the past-mode string.
    gOpnShuMode = QStringLiteral("過去");
    gOpnRaceDate = key.mid(0, 8);
    gOpnJyoCD = key.mid(8, 2);
    gOpnRaceNum = key.mid(10, 2);
    Opn_Detail_Form(this, QStringLiteral("TfrMain"));
}

void TfrGrcList::stgRcListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::RightButton)
        return;
    int c = -1, r = -1;
    stgRcList->MouseToCell(X, Y, c, r);
    // Only data rows in columns 0 to 5 show the pop-up.
    if (r < 1 || c < 0 || c > 5)
        return;
    auto cell = [&](int col) { return stgRcList->Cells(col, r).trimmed(); };
    // The pop-up gets the race key and a label built from the date, course, race number and race
    // name cells.
    popup->popupFor(cell(6), Race_Popup_Label(cell(0), cell(2), cell(4), cell(5)), true,
                    stgRcList->viewport()->mapToGlobal(QPoint(X, Y)));
}
