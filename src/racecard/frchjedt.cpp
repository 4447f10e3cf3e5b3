/*
 * Edits one entrant of the entry grid in a modal dialog by reading and writing the shared gChj*
 * globals and the grid they point to. The constructor builds two Person halves, one for jockeys
 * (grid columns 5 and 6) and one for trainers (columns 7 and 8), then calls FormCreate to show the
 * entrant and load both lists. Each update button writes its value straight into the on-screen
 * label, the global and the grid cell. The up and down buttons reload the globals from a
 * neighbouring grid row, and done empties every global when the dialog closes.
 */
#include "racecard/frchjedt.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/eventpump.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "racecard/chi_names.h"
#include "racecard/local_windows.h"
#include "store/text_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// A QPointer becomes null if the grid is destroyed, which is why every use below checks it first.
QPointer<StringGrid> gChjGrid;
QPointer<QLabel> gChjIdxLabel;
int gChjRow = -1;
QString gChjUmaban;
QString gChjBamei;
QString gChjFutan;
QString gChjKisyuName;
QString gChjKisyuCode;
QString gChjChokyosiName;
QString gChjChokyosiCode;

namespace {

// The width the race file keeps for a jockey's or trainer's short name.
constexpr int kNameBytes = 8;

// A trimmed grid cell, or empty once the grid is gone.
QString cell(int col, int row)
{
    return gChjGrid ? gChjGrid->Cells(col, row).trimmed() : QString();
}

} // namespace

TfrChjEdt::TfrChjEdt(QWidget* owner) : QDialog(owner)
{
    setDialogFrame(this, "frChjEdt", QStringLiteral("斤量・騎手・調教師の編集"), QSize(700, 560));

    lblUban = placeLabel(this, QStringLiteral("**番"), QRect(12, 10, 40, 20), "lblUban");
    lblUname = placeLabel(this, QString(), QRect(56, 10, 200, 20), "lblUname");
    lblWgt = placeLabel(this, QString(), QRect(270, 10, 40, 20), "lblWgt");
    cboWgt = named(new QComboBox(this), "cboWgt");
    // The list runs from 48.0 to 62.0 in steps of 0.5, 29 items in all; w = 485 gives "48" + "." +
    // "5" = "48.5".
    for (int w = 480; w <= 620; w += 5)
        cboWgt->addItem(QString::number(w / 10) + u'.' + QString::number(w % 10));
    cboWgt->setGeometry(316, 8, 70, 24);
    btnWgtUpd = placeButton(this, "btnWgtUpd", QStringLiteral("変更"), QRect(392, 8, 60, 24));

    // The jockey half on the left, the trainer half on the right.
    QFont listFont(kFontGothic);
    listFont.setPixelSize(12);
    // Builds one half at horizontal offset x; names gives the object names in the order current,
    // current code, search, list, chosen, chosen code, typed, update button.
    auto half = [&](Person& p, int x, const QString& title, const char* names[], const QString& updText,
                    QPushButton*& upd) {
        placeLabel(this, title, QRect(x, 40, 60, 20));
        placeLabel(this, QStringLiteral("[変更前]"), QRect(x, 62, 60, 20));
        p.current = placeLabel(this, QString(), QRect(x + 62, 62, 120, 20), names[0]);
        p.currentCode = placeLabel(this, QString(), QRect(x + 190, 62, 60, 20), names[1]);
        // The code labels stay hidden; they only carry the code that updClick writes to the grid.
        p.currentCode->hide();
        placeLabel(this, QStringLiteral("検索"), QRect(x, 88, 40, 20));
        p.search = placeEdit(this, names[2], QRect(x + 44, 86, 150, 22));
        p.list = named(new QListWidget(this), names[3]);
        p.list->setFont(listFont);
        p.list->setGeometry(x, 114, 330, 300);
        placeLabel(this, QStringLiteral("[後]"), QRect(x, 422, 40, 20));
        p.chosen = placeLabel(this, QString(), QRect(x + 44, 422, 120, 20), names[4]);
        p.chosenCode = placeLabel(this, QString(), QRect(x + 170, 422, 60, 20), names[5]);
        p.chosenCode->hide();
        // Shown only after the list's first row, direct entry, is clicked.
        p.typed = placeEdit(this, names[6], QRect(x + 44, 420, 120, 22), 8);
        p.typed->hide();
        // The race file keeps 8 bytes for the name: a longer one would shift its later fields.
        connect(p.typed, &QLineEdit::textEdited, this, [e = p.typed](const QString& t) {
            const QString cut = Cut_SJIS_Bytes(t, kNameBytes);
            // setText does not raise textEdited again, so the cut causes no loop, and text already
            // within 8 bytes is left alone.
            if (cut != t)
                e->setText(cut);
        });
        upd = placeButton(this, names[7], updText, QRect(x + 230, 420, 100, 24));
    };
    const char* ks[] = {"stxtKishu", "lblKshCd", "edtKshSch", "lstKishu", "stxtUpKishu", "lblUpKshCd", "edtUpKishu",
                        "btnKshUpd"};
    const char* ch[] = {"stxtChokyo", "lblChoCd", "edtChoSch", "lstChokyo", "stxtUpChokyo", "lblUpChoCd",
                        "edtUpChokyo", "btnChoUpd"};
    half(m_kishu, 12, QStringLiteral("騎手"), ks, QStringLiteral("騎手変更"), btnKshUpd);
    half(m_chokyo, 356, QStringLiteral("調教師"), ch, QStringLiteral("調教師変更"), btnChoUpd);
    // Each code sits in the column after its name, nameCol + 1, matching the cells that stepTo
    // reads (5/6 and 7/8).
    m_kishu.nameCol = 5;
    m_kishu.name = &gChjKisyuName;
    m_kishu.code = &gChjKisyuCode;
    m_chokyo.nameCol = 7;
    m_chokyo.name = &gChjChokyosiName;
    m_chokyo.code = &gChjChokyosiCode;
    stxtKishu = m_kishu.current, lblKshCd = m_kishu.currentCode, edtKshSch = m_kishu.search;
    lstKishu = m_kishu.list, stxtUpKishu = m_kishu.chosen, lblUpKshCd = m_kishu.chosenCode;
    edtUpKishu = m_kishu.typed;
    stxtChokyo = m_chokyo.current, lblChoCd = m_chokyo.currentCode, edtChoSch = m_chokyo.search;
    lstChokyo = m_chokyo.list, stxtUpChokyo = m_chokyo.chosen, lblUpChoCd = m_chokyo.chosenCode;
    edtUpChokyo = m_chokyo.typed;

    placeLabel(this,
          QStringLiteral("※騎手（調教師）が一覧に含まれない場合\n一覧最上部の[直接入力]を選択、[変更後]欄に入力を行った後で\n"
                         "騎手変更（調教師変更）ボタンを押して変更を行ってください。"),
          QRect(12, 452, 500, 54));
    btnUpw = placeButton(this, "btnUpw", QStringLiteral("↑"), QRect(12, 520, 40, 28));
    btnDnw = placeButton(this, "btnDnw", QStringLiteral("↓"), QRect(58, 520, 40, 28));
    btnClose = placeButton(this, "btnClose", QStringLiteral("閉じる"), QRect(606, 520, 80, 28));
    setCancelButton(this, btnClose);

    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(lstKishu, &QListWidget::itemClicked, this, &TfrChjEdt::lstKishuClick);
    connect(lstChokyo, &QListWidget::itemClicked, this, &TfrChjEdt::lstChokyoClick);
    connect(btnKshUpd, &QPushButton::clicked, this, &TfrChjEdt::btnKshUpdClick);
    connect(btnChoUpd, &QPushButton::clicked, this, &TfrChjEdt::btnChoUpdClick);
    connect(btnWgtUpd, &QPushButton::clicked, this, &TfrChjEdt::btnWgtUpdClick);
    connect(btnUpw, &QPushButton::clicked, this, &TfrChjEdt::btnUpwClick);
    connect(btnDnw, &QPushButton::clicked, this, &TfrChjEdt::btnDnwClick);
    connect(edtKshSch, &QLineEdit::textChanged, this, &TfrChjEdt::edtKshSchChange);
    connect(edtChoSch, &QLineEdit::textChanged, this, &TfrChjEdt::edtChoSchChange);
    // Called after all connections exist, so the entrant and list setup run with the handlers in
    // place.
    FormCreate();
}

void TfrChjEdt::FormCreate()
{
    if (frTop)
        move(frTop->geometry().topLeft() + QPoint(gOpnFrmLeft + 200, gOpnFrmTop + 200));
    // While m_ready is false, schChange returns right after hiding the typed field, so no search
    // runs while the lists are still loading.
    m_ready = false;
    Dsp_Entrant();
    QStringList unreadable;
    Set_List(m_kishu, 0, unreadable);
    Set_List(m_chokyo, 1, unreadable);
    unreadableFilesBox(this, unreadable);
    m_ready = true;
}

void TfrChjEdt::Set_List(Person& p, int kind, QStringList& unreadable)
{
    // Kind 0 loads jockeys and any other value loads trainers.
    p.lines = Set_Chj_List(kind == 0 ? ChiKind::Kishu : ChiKind::Chokyo, unreadable);
    QStringList items;
    items.reserve(p.lines.size());
    for (const QByteArray& l : std::as_const(p.lines))
        items << Cnv_SJIS_Uni(l);
    p.list->addItems(items);
}

// The entrant's labels and weight item from the hand-over values.
void TfrChjEdt::Dsp_Entrant()
{
    lblUban->setText(gChjUmaban.left(2) + QStringLiteral("番"));
    lblUname->setText(gChjBamei);
    lblWgt->setText(gChjFutan);
    stxtKishu->setText(gChjKisyuName);
    lblKshCd->setText(gChjKisyuCode);
    stxtChokyo->setText(gChjChokyosiName);
    lblChoCd->setText(gChjChokyosiCode);
    // A weight not among the items, for example "47.0", gives index -1 and leaves no item
    // selected.
    cboWgt->setCurrentIndex(cboWgt->findText(gChjFutan, Qt::MatchExactly));
}

void TfrChjEdt::listClick(Person& p)
{
    const int i = p.list->currentRow();
    if (i < 0)
        return;
    // Row 0 is direct entry: its name comes from the typed field and its code is fixed at 00000.
    if (i == 0) {
        p.typed->show();
        p.chosen->clear();
        p.chosenCode->setText(QStringLiteral("00000"));
    } else {
        p.typed->hide();
        p.chosen->setText(Chj_Line_Ryaku(p.lines[i]));
        p.chosenCode->setText(Chj_Line_Code(p.lines[i]));
    }
    // The typed field is emptied on every click, so old text never carries over to a new choice.
    p.typed->clear();
}

void TfrChjEdt::lstKishuClick()
{
    listClick(m_kishu);
}

void TfrChjEdt::lstChokyoClick()
{
    listClick(m_chokyo);
}

void TfrChjEdt::schChange(Person& p)
{
    p.typed->hide();
    if (!m_ready)
        return;
    // A negative index means no match; the list selection and the chosen labels then stay as they
    // were.
    const int i = Sch_List_Name(p.lines, p.search->text());
    if (i < 0)
        return;
    // The labels are set here because a programmatic setCurrentRow does not raise itemClicked.
    p.list->setCurrentRow(i);
    p.chosen->setText(Chj_Line_Ryaku(p.lines[i]));
    p.chosenCode->setText(Chj_Line_Code(p.lines[i]));
}

void TfrChjEdt::edtKshSchChange()
{
    schChange(m_kishu);
}

void TfrChjEdt::edtChoSchChange()
{
    schChange(m_chokyo);
}

void TfrChjEdt::updClick(Person& p)
{
    const QString chosen = p.chosen->text().trimmed();
    // Cut again after trimming, so the name written to the grid is at most 8 bytes.
    const QString typed = Cut_SJIS_Bytes(p.typed->text().trimmed(), kNameBytes).trimmed();
    if (chosen.isEmpty() && typed.isEmpty())
        return;
    // If the typed field is showing, direct entry is in use: clicking row 0 and typing "ABC" gives
    // name "ABC" and code "00000". Otherwise the listed short name is used.
    const QString name = p.typed->isVisibleTo(this) ? typed : chosen;
    const QString code = p.chosenCode->text().trimmed();
    p.current->setText(name);
    p.currentCode->setText(code);
    // Clearing the chosen and typed fields makes a second click without a new choice return early.
    p.chosen->clear();
    p.chosenCode->clear();
    p.typed->clear();
    *p.name = name;
    *p.code = code;
    if (gChjGrid) {
        // Writes into the row handed over by the entry window; the code goes in the column after
        // the name.
        gChjGrid->setCells(p.nameCol, gChjRow, name);
        gChjGrid->setCells(p.nameCol + 1, gChjRow, code);
    }
}

void TfrChjEdt::btnKshUpdClick()
{
    updClick(m_kishu);
}

void TfrChjEdt::btnChoUpdClick()
{
    updClick(m_chokyo);
}

void TfrChjEdt::btnWgtUpdClick()
{
    const QString weight = cboWgt->currentText().trimmed();
    lblWgt->setText(weight);
    gChjFutan = weight;
    // Column 3 holds the weight carried.
    if (gChjGrid)
        gChjGrid->setCells(3, gChjRow, weight);
}

void TfrChjEdt::btnUpwClick()
{
    // Row 1 is the first entrant, because row 0 is the heading.
    if (gChjRow > 1)
        stepTo(gChjRow - 1);
}

void TfrChjEdt::btnDnwClick()
{
    // The last entrant is at RowCount() - 1.
    if (gChjGrid && gChjRow < gChjGrid->RowCount() - 1)
        stepTo(gChjRow + 1);
}

void TfrChjEdt::stepTo(int row)
{
    if (!gChjGrid)
        return;
    // The globals are reloaded from the new row before Dsp_Entrant, which reads only those
    // globals.
    gChjRow = row;
    gChjUmaban = cell(0, row);
    gChjBamei = cell(1, row);
    gChjFutan = cell(3, row);
    gChjKisyuName = cell(5, row);
    gChjKisyuCode = cell(6, row);
    gChjChokyosiName = cell(7, row);
    gChjChokyosiCode = cell(8, row);
    Dsp_Entrant();
    gChjGrid->setRow(row);
    if (gChjIdxLabel)
        gChjIdxLabel->setText(QString::number(row));
    // Choices left from the previous entrant are reset; the code goes back to 00000, as for direct
    // entry.
    for (Person* p : {&m_kishu, &m_chokyo}) {
        p->search->clear();
        p->chosen->clear();
        p->chosenCode->setText(QStringLiteral("00000"));
    }
}

void TfrChjEdt::done(int r)
{
    // Closing is always allowed; the hand-over ends with the dialog.
    gChjGrid = nullptr;
    // Emptied before the base done, so nothing left over from this entrant reaches the next
    // opening of the editor.
    gChjIdxLabel = nullptr;
    gChjRow = -1;
    for (QString* s : {&gChjUmaban, &gChjBamei, &gChjFutan, &gChjKisyuName, &gChjKisyuCode, &gChjChokyosiName,
                       &gChjChokyosiCode})
        s->clear();
    QDialog::done(r);
}

void Opn_ChjEdt(QWidget* owner)
{
    execModal<TfrChjEdt>(owner);
}
