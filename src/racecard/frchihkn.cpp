/*
 * Builds the supplementary-names editor as a modal dialog with two tab sheets, one for jockeys and
 * one for trainers, each a grid paired with an HknSheet model. Each button handler hands the
 * sheet's input fields to its model and passes the model's returned message to dspSheet. dspSheet
 * also restores the grid's selected and top rows from the model. Editing runs in two steps: a
 * double-click on a row calls beginEdit, and only if the model reports editing are the fields
 * filled and the sheet's other controls locked, until endEdit leaves editing.
 */
#include "racecard/frchihkn.h"

#include "app/globals.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/local_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The heading text and pixel width of one grid column.
struct HknColumn {
    const char* heading;
    int width;
};

// Listed in grid column order; makeSheet writes each heading into row 0 and sets that column's
// width.
const HknColumn kHknColumns[kHknCols] = {{"名前カナ", 150}, {"名前略称", 80}, {"コード", 50},
                                   {"東西区分", 55},  {"所属", 100},    {"補完", 40}};

} // namespace

TfrChiHkn::TfrChiHkn(QWidget* owner) : QDialog(owner)
{
    // The dialog opens offset from the shared form origin.
    setDialogFrame(this, "frChiHkn", QStringLiteral("地方補完データ編集"), QSize(820, 560));
    move(gOpnFrmLeft + 200, gOpnFrmTop + 200);

    pgcChList = named(new TPageControl(this), "pgcChList");
    pgcChList->setOnDrawTab(Draw_ColorTab);
    pgcChList->setGeometry(8, 8, 804, 500);
    // Order matters: makeSheet reads index 0 as the tab sheet, 1 as the grid, 2 to 9 as the inputs
    // and buttons in placement order, and 10 as the message label.
    static const char* const ksNames[] = {"tbsKishu", "stgKishuList", "edtKsName", "btnKsSch", "edtKsKana", "edtKsRyaku",
                                          "edtKsZoku", "btnKsAdd", "btnKsDel", "btnKsEdt", "lbl_KsMsg"};
    static const char* const chNames[] = {"tbsChokyo", "stgChokyoList", "edtChName", "btnChSch", "edtChKana",
                                          "edtChRyaku", "edtChZoku", "btnChAdd", "btnChDel", "btnChEdt", "lbl_ChMsg"};
    makeSheet(ks, ChiKind::Kishu, QStringLiteral("騎手"), ksNames);
    makeSheet(ch, ChiKind::Chokyo, QStringLiteral("調教師"), chNames);
    // The jockey sheet is shown first.
    pgcChList->setCurrentWidget(ks.sheet);
    btnClose = placeButton(this, "btnClose", QStringLiteral("閉じる"), QRect(732, 520, 80, 28));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // Both models add the files they could not read to this one list, so a single box reports the
    // failures of both sheets.
    QStringList unreadable;
    ks.model->Set_Grid(unreadable);
    ch.model->Set_Grid(unreadable);
    // An empty message clears each label and applies whatever row and top row the model holds
    // after loading.
    for (Sheet* s : {&ks, &ch})
        dspSheet(*s, QString());
    unreadableFilesBox(this, unreadable);
}

TfrChiHkn::~TfrChiHkn() = default;

void TfrChiHkn::makeSheet(Sheet& s, ChiKind kind, const QString& caption, const char* const names[])
{
    s.sheet = named(new TTabSheet, names[0]);
    s.sheet->setColor(gTabColor);
    pgcChList->addTab(s.sheet, caption);
    QWidget* p = s.sheet;

    s.grid = named(new StringGrid(p), names[1]);
    s.grid->setColCount(kHknCols);
    s.grid->setFixedRows(1);
    s.grid->setFixedCols(0);
    s.grid->setRowSelect(true);
    s.grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s.grid->setGeometry(6, 6, 500, 456);
    for (int c = 0; c < kHknCols; ++c) {
        s.grid->setCells(c, 0, QString::fromUtf8(kHknColumns[c].heading));
        s.grid->setColWidths(c, kHknColumns[c].width);
    }
    // The model is given the grid's own item model rather than a copy of the rows.
    s.model = std::make_unique<HknSheet>(kind, s.grid->model());

    placeLabel(p, QStringLiteral("名前"), QRect(516, 8, 40, 20));
    s.edtName = placeEdit(p, names[2], QRect(556, 6, 150, 22));
    s.btnSch = placeButton(p, names[3], QStringLiteral("検索"), QRect(712, 5, 60, 24));
    placeLabel(p, QStringLiteral("名前カナ"), QRect(516, 50, 200, 20));
    // The final arguments cap the three fields at 30, 4 and 10 characters, matching the limits the
    // labels state.
    s.edtKana = placeEdit(p, names[4], QRect(516, 70, 256, 22), 30);
    placeLabel(p, QStringLiteral("名前略称(全角４文字まで)"), QRect(516, 98, 256, 20));
    s.edtRyaku = placeEdit(p, names[5], QRect(516, 118, 120, 22), 4);
    placeLabel(p, QStringLiteral("所属（全角10文字まで）"), QRect(516, 146, 256, 20));
    s.edtZoku = placeEdit(p, names[6], QRect(516, 166, 200, 22), 10);
    placeLabel(p, QStringLiteral("※コードは00000、東西区分は地方で固定"), QRect(516, 194, 270, 20));
    s.btnAdd = placeButton(p, names[7], QStringLiteral("追加"), QRect(516, 222, 70, 26));
    s.btnDel = placeButton(p, names[8], QStringLiteral("削除"), QRect(594, 222, 70, 26));
    s.btnEdt = placeButton(p, names[9], QStringLiteral("編集"), QRect(672, 222, 70, 26));
    // Edit stays off until a double-click makes the model enter editing.
    s.btnEdt->setEnabled(false);
    auto* note = placeLabel(p,
                       QStringLiteral("編集は補完欄が「※」のデータのみ行うことができます。\n"
                                      "編集するデータをダブルクリックして、右の入力欄を変更した後に編集ボタンをクリックしてください。"),
                       QRect(516, 260, 270, 90));
    note->setWordWrap(true);
    s.lblMsg = named(new QLabel(p), names[10]);
    s.lblMsg->setGeometry(516, 360, 270, 40);
    s.lblMsg->setWordWrap(true);
    s.lblMsg->setStyleSheet(QStringLiteral("color: red"));

    // The lambdas capture s by reference; s is the member ks or ch, so it lives as long as the
    // dialog that owns the connections.
    connect(s.btnSch, &QPushButton::clicked, this, [this, &s] { btnSchClick(s); });
    connect(s.edtName, &QLineEdit::returnPressed, this, [this, &s] { btnSchClick(s); });
    connect(s.btnAdd, &QPushButton::clicked, this, [this, &s] { btnAddClick(s); });
    connect(s.btnDel, &QPushButton::clicked, this, [this, &s] { btnDelClick(s); });
    connect(s.btnEdt, &QPushButton::clicked, this, [this, &s] { btnEdtClick(s); });
    connect(s.grid, &StringGrid::DblClick, this, [this, &s] { stgListDblClick(s); });
}

// Shows the message and the model's current row.
void TfrChiHkn::dspSheet(Sheet& s, const QString& message)
{
    s.lblMsg->setText(message);
    // Row 0 is the heading row, and a row past the end is skipped, so a stale model row never
    // selects outside the data.
    if (s.model->row() > 0 && s.model->row() < s.grid->RowCount())
        s.grid->setRow(s.model->row());
    if (s.model->topRow() > 0)
        s.grid->setTopRow(s.model->topRow());
}

void TfrChiHkn::btnSchClick(Sheet& s)
{
    // The model is given the grid's current selection before it searches.
    s.model->setRow(s.grid->Row());
    dspSheet(s, s.model->search(s.edtName->text()));
}

void TfrChiHkn::btnAddClick(Sheet& s)
{
    const int rows = s.grid->RowCount();
    const QString msg = s.model->add(s.edtKana->text(), s.edtRyaku->text(), s.edtZoku->text());
    // A row was added only if the row count grew; when the add is refused, the typed values stay
    // so they can be corrected.
    if (s.grid->RowCount() > rows)
        for (QLineEdit* e : {s.edtKana, s.edtRyaku, s.edtZoku})
            e->clear();
    dspSheet(s, msg);
}

void TfrChiHkn::btnDelClick(Sheet& s)
{
    // The fields are cleared first, whatever the model's remove decides.
    for (QLineEdit* e : {s.edtKana, s.edtRyaku, s.edtZoku})
        e->clear();
    s.model->setRow(s.grid->Row());
    dspSheet(s, s.model->remove());
}

void TfrChiHkn::stgListDblClick(Sheet& s)
{
    const int row = s.grid->Row();
    // A double-click on the heading row does nothing.
    if (row < s.grid->FixedRows())
        return;
    QStringList fields;
    const QString msg = s.model->beginEdit(row, fields);
    // When beginEdit declines, the fields stay untouched and only its message is shown.
    if (s.model->editing()) {
        s.edtKana->setText(fields.value(0));
        s.edtRyaku->setText(fields.value(1));
        s.edtZoku->setText(fields.value(2));
        setEditMode(s, true);
    }
    dspSheet(s, msg);
}

void TfrChiHkn::btnEdtClick(Sheet& s)
{
    const QString msg = s.model->endEdit(s.edtKana->text(), s.edtRyaku->text(), s.edtZoku->text());
    // If endEdit leaves the model still editing, the controls stay locked and the fields keep
    // their text for another try.
    if (!s.model->editing()) {
        setEditMode(s, false);
        for (QLineEdit* e : {s.edtKana, s.edtRyaku, s.edtZoku})
            e->clear();
    }
    dspSheet(s, msg);
}

void TfrChiHkn::setEditMode(Sheet& s, bool on)
{
    s.btnEdt->setEnabled(on);
    // While editing, the grid, search, add and delete are off, so the row being edited cannot
    // change underneath the edit.
    for (QWidget* w : {static_cast<QWidget*>(s.grid), static_cast<QWidget*>(s.edtName),
                       static_cast<QWidget*>(s.btnSch), static_cast<QWidget*>(s.btnAdd),
                       static_cast<QWidget*>(s.btnDel)})
        w->setEnabled(!on);
}

void Opn_ChiHkn(QWidget* owner)
{
    execModal<TfrChiHkn>(owner);
}
