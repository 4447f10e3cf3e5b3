/*
 * Builds the window that tallies prediction results over a chosen range of races: filter controls
 * at fixed pixel positions above eight tabbed grids. btnStartClick reads the controls into
 * ShkConditions and rejects a bad range through shkRangeError. It then disables the inputs and
 * lets runShkTotals fill every grid's model, while hooks show the current race and pump events;
 * endRun fills the summary labels and enables the controls again. The global gShkCancel carries a
 * cancel request into the run, and m_closeEnabled keeps the window open while the run lasts. The
 * grids paint their cells through drawCell and sort on a header double-click, the race grid offers
 * a popup for the race video or race card, and CSV output writes the visible tab.
 */
#include "rating/ui/frshkmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/racevideo.h"
#include "platform/eventpump.h"
#include "platform/numfmt.h"
#include "platform/savefile.h"
#include "platform/ui/filechoice.h"
#include "platform/ui/fonts.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/winlock.h"
#include "platform/clock.h"
#include "platform/vclcolor.h"
#include "rating/shk_bets.h"
#include "rating/shk_tally.h"
#include "rating/ui/shk_csv.h"
#include "rating/ui/shk_hooks.h"
#include "store/globals.h"
#include "store/marks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>

namespace {

// Sizes are in pixels rather than points, so text keeps a known size against the absolute pixel
// geometry of the controls below.
QFont pixelFont(const QString& face, int px, bool bold = false)
{
    QFont f(face);
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Also sets the object name, which conditions() and btnCSVOutClick later use with findChild. A
// negative width means "size to content": adjustSize runs and only x and y are applied, so labels
// need just a position and ht is ignored.
template <class W>
W* place(W* w, QWidget* parent, const char* name, int x, int y, int wd = -1, int ht = -1)
{
    w->setParent(parent);
    if (name)
        w->setObjectName(QString::fromLatin1(name));
    if (wd < 0) {
        w->adjustSize();
        w->move(x, y);
    } else {
        w->setGeometry(x, y, wd, ht);
    }
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, const QFont* f = nullptr)
{
    auto* l = new QLabel(text);
    if (f)
        l->setFont(*f);
    return place(l, parent, name, x, y);
}

// A sunken panel label used as a read-only value box; it is right-aligned by default because it
// mostly shows numbers.
QLabel* staticText(QWidget* parent, const char* name, int x, int y, int w, int h, const QFont& f,
                   Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* l = place(new QLabel, parent, name, x, y, w, h);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(align);
    l->setFont(f);
    return l;
}

// Fills the list with zero-padded numbers 1..last and selects the 1-based value current; for
// example last 12 and current 12 give items "01".."12" with index 11 ("12") selected. conditions()
// reads the value back as currentIndex()+1, so the items must stay in order 1..last.
QComboBox* comboList(QWidget* parent, const char* name, int x, int y, int last, int current)
{
    auto* c = place(new QComboBox, parent, name, x, y, 41, 22);
    for (int i = 1; i <= last; ++i)
        c->addItem(numfmt::zeroPad(i, 2));
    c->setCurrentIndex(current - 1);
    return c;
}

QCheckBox* box(QWidget* parent, const char* name, const QString& caption, int x, int y, int w)
{
    auto* b = place(new QCheckBox(caption), parent, name, x, y, w, 17);
    // Every condition box starts ticked, which is the state btnCdRstClick restores.
    b->setChecked(true);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint, int x, int y,
                    int w, int h)
{
    auto* b = place(new QPushButton(caption), parent, name, x, y, w, h);
    // Stored with the button; the window shows no hints.
    b->setProperty("Hint", hint);
    return b;
}

// One tab page: the grid it shows, the object names of the sheet and the grid, the tab caption,
// and the header of column 0. That header replaces the empty first header of the tally columns.
struct TabLayout {
    ShkGrid grid;
    const char* sheet;
    const char16_t* caption;
    const char* name;
    const char16_t* head0;
};
// In tab order.
const TabLayout kTabs[] = {
    {ShkGrid::Race, "TabSheet1", u"レース別", "stgShuRRes", u" 日付"},
    {ShkGrid::Day, "TabSheet2", u"日付別", "stgShuDRes", u" 日付"},
    {ShkGrid::Year, "TabSheet7", u"年別", "stgShuYRes", u" 年"},
    {ShkGrid::Month, "TabSheet8", u"月別", "stgShuMRes", u" 年月"},
    {ShkGrid::Course, "TabSheet3", u"競馬場別", "stgShuCRes", u" 競馬場"},
    {ShkGrid::Class, "TabSheet4", u"クラス別", "stgShuLRes", u" クラス"},
    {ShkGrid::Kyori, "TabSheet5", u"距離別", "stgShuKRes", u" 距離"},
    {ShkGrid::SeiJyu, "TabSheet6", u"性別重量", "stgShuSRes", u" 種別"},
};

// One grid column; drawCell reads align for every cell, and the width goes straight to
// setColWidths.
struct Column {
    const char16_t* header;
    int width; // -1 hidden
    Qt::Alignment align;
};
// Short aliases that keep the column tables readable.
constexpr Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;

// The race grid has 22 columns. The hidden ones carry keys that other methods read: column 2 holds
// the racecourse code, and column 3 the race number shown next to the date in column 0. Column 15
// is 収支, which must match balanceColumn.
const QList<Column>& raceColumns()
{
    static const QList<Column> cols = {
        {u" 日付", 60, L}, {u"場名", 30, C},   {u"Jcd", -1, L},   {u"No", 20, C},     {u"レース名", 160, L},
        {u"頭", 20, C},    {u" 距離", 50, L}, {u"", -1, L},      {u"", -1, L},       {u"状", 20, C},
        {u"", -1, L},      {u"点", 20, C},     {u"軸", 20, C},    {u"当", 20, C},     {u"配当", 52, R},
        {u"収支", 50, R},  {u"回収率", 50, R}, {u"年齢", -1, L},  {u"クラス", -1, L}, {u"", -1, L},
        {u"", -1, L},      {u"", -1, L},
    };
    return cols;
}

// Columns of a tally grid after its label (and the hidden key of an eleven-column grid).
QList<Column> tallyColumns(ShkGrid g)
{
    // The distance and sex/weight labels are wider (91 pixels), so the later columns narrow to
    // keep the grid's total width.
    const bool wide = g == ShkGrid::Kyori || g == ShkGrid::SeiJyu;
    QList<Column> cols{{u"", wide ? 91 : 60, L}};
    // Year and Day grids get no hidden key column. They have ten columns with 収支 at index 7; every
    // other tally grid has eleven columns with 収支 at index 8.
    if (g != ShkGrid::Year && g != ShkGrid::Day)
        cols << Column{u"", -1, R};
    cols << Column{u"ﾚｰｽ数", wide ? 45 : 50, R} << Column{u"的中数", wide ? 47 : 50, R}
         << Column{u"軸連率", wide ? 45 : 47, R} << Column{u"的中率", wide ? 45 : 47, R} << Column{u"購入", 64, R}
         << Column{u"払戻", 64, R} << Column{u"収支", 64, R} << Column{u"回収率", wide ? 45 : 64, R}
         << Column{u"最高配当", 64, R};
    return cols;
}

// The array is read by int(g), so its entries must follow the enum's values. Slot 0 stays empty
// because the race grid uses raceColumns instead.
const QList<Column>& columnsOf(ShkGrid g)
{
    static const QList<Column> tallies[kShkGridCount] = {
        {}, tallyColumns(ShkGrid::Year), tallyColumns(ShkGrid::Month), tallyColumns(ShkGrid::Day),
        tallyColumns(ShkGrid::Course), tallyColumns(ShkGrid::Class), tallyColumns(ShkGrid::Kyori),
        tallyColumns(ShkGrid::SeiJyu)};
    return g == ShkGrid::Race ? raceColumns() : tallies[int(g)];
}

// The 収支 column, whose pen color drawCell picks by the sign of its value; it is 15 in the race
// grid and 7 or 8 in a tally grid, depending on the hidden key column.
int balanceColumn(ShkGrid g)
{
    if (g == ShkGrid::Race)
        return 15;
    return g == ShkGrid::Year || g == ShkGrid::Day ? 7 : 8;
}

// Indexed by the bet radio order (単勝, 馬連, 馬単, 3連複); the first two bet types share one caption.
const QString kRateLabels[] = {QStringLiteral("軸馬連率"), QStringLiteral("軸馬連率"), QStringLiteral("軸馬勝率"),
                               QStringLiteral("軸馬複率")};

// The window is gone while its run pumps events; the run ends at once.
struct WindowGone {};

// The distance boxes take digits, backspace and tab only; Enter moves on to the next control of
// the window instead of clicking its default button.
class DistanceKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Handles only key presses and shortcut overrides; every other event goes to the base filter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // On Enter, the override is accepted so that the window's Enter shortcuts (which click
        // btnStart) do not fire. The KeyPress that follows is then turned into a Tab, and both
        // events are consumed.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (event->type() == QEvent::ShortcutOverride)
                event->accept(); // the key comes to the box
            else
                sendTab(watched);
            return true;
        }
        const QString text = key->text();
        const bool digit = text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
        // Swallows a key press only when its text is something other than a single digit,
        // backspace or tab; for example "a" is dropped and "7" passes. Keys without text, such as
        // the arrows or Delete, pass, so the cursor still moves.
        return event->type() == QEvent::KeyPress && !text.isEmpty() && !digit && text != u"\b" && text != u"\t";
    }

private:
    // A synthetic Tab press sent to the box lets Qt's ordinary Tab handling move focus to the next
    // control.
    static void sendTab(QObject* box)
    {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(box, &tab);
    }
};

} // namespace

TfrShkMain::TfrShkMain(QWidget* owner) : TMdiChild(owner, QStringLiteral("frShkMain"))
{
    // Every control must exist before FormCreate sets its starting values.
    buildControls();
    FormCreate();
}

// Every control sits at absolute pixel coordinates inside a fixed-size body, with no layouts, so
// moving one means changing its numbers and checking its neighbours. The popup menu, signal
// connections and keyboard shortcuts are made at the end, after all targets exist.
void TfrShkMain::buildControls()
{
    setWindowTitle(QStringLiteral("予想結果の集計"));
    setFont(pixelFont(kFontPGothic, 12));
    auto* body = new QWidget(this);
    // The body's size is fixed; adjustSize at the end sizes the MDI child around it.
    body->setFixedSize(631, 614);

    const QFont tilde = pixelFont(kFontPGothic, 15, true);
    const QFont unit = pixelFont(kFontPGothic, 13, true);
    const QFont summaryLabel = pixelFont(kFontGothic, 12, true);
    const QFont value = pixelFont(kFontPGothic, 13, true);
    const QFont plain13 = pixelFont(kFontPGothic, 13);

    label(body, "Label18", QStringLiteral("範囲"), 8, 9);
    dtpFromDate = place(new QDateEdit, body, "dtpFromDate", 33, 6, 97, 21);
    // The date boxes leave 14 pixels between them, the width of the bold "～": it starts at the
    // first box's edge so that its last stroke stays clear of the second box.
    label(body, "Label1", QStringLiteral("～"), 130, 6, &tilde);
    dtpToDate = place(new QDateEdit, body, "dtpToDate", 144, 6, 97, 21);
    for (QDateEdit* d : {dtpFromDate, dtpToDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
        d->setFont(plain13);
    }
    // Editable without insertion: typed text reaches conditions() through currentText but is never
    // added to the list. FormCreate selects the last item, 全場.
    cboCrs = place(new QComboBox, body, "cboCrs", 242, 6, 52, 21);
    cboCrs->setEditable(true);
    cboCrs->setInsertPolicy(QComboBox::NoInsert);
    cboCrs->setFont(pixelFont(kFontGothic, 13));
    for (const char16_t* name : {u"札幌", u"函館", u"福島", u"新潟", u"東京", u"中山", u"中京", u"京都", u"阪神",
                                 u"小倉", u"関東", u"関西", u"中４", u"地６", u"札函", u"福新", u"名小", u"全場"})
        cboCrs->addItem(QString::fromUtf16(name));
    // Race numbers run 1..12 and start at 1..12; runner counts run 1..24 and start at 1..18;
    // months run 1..12 and start at 1..12.
    cboFrRcN = comboList(body, "cboFrRcN", 296, 6, 12, 1);
    label(body, "Label15", QStringLiteral("～"), 339, 6, &tilde);
    cboToRcN = comboList(body, "cboToRcN", 354, 6, 12, 12);
    label(body, "Label3", QStringLiteral("R"), 397, 6, &tilde);
    cboFrShu = comboList(body, "cboFrShu", 410, 6, 24, 1);
    label(body, "Label2", QStringLiteral("～"), 453, 6, &tilde);
    cboToShu = comboList(body, "cboToShu", 467, 6, 24, 18);
    label(body, "Label16", QStringLiteral("頭"), 510, 9, &unit);
    cboMthFr = comboList(body, "cboMthFr", 410, 34, 12, 1);
    label(body, "Label19", QStringLiteral("～"), 453, 34, &tilde);
    cboMthTo = comboList(body, "cboMthTo", 467, 34, 12, 12);
    label(body, "Label20", QStringLiteral("月"), 510, 37, &unit);

    btnStart = button(body, "btnStart", QStringLiteral("集計開始"),
                      QStringLiteral("集計期間や対象競馬場などの条件を指定してボタンを押してください"), 536, 6, 81, 35);
    btnStart->setDefault(true);
    btnCancel = button(body, "btnCancel", QStringLiteral("中止"), QStringLiteral("集計処理を中止します"), 536, 42, 41, 25);
    btnExit = button(body, "btnExit", QStringLiteral("閉じる"), QStringLiteral("集計画面を閉じます"), 576, 42, 41, 25);
    label(body, "Label17", QStringLiteral("集計中のレース："), 8, 38);
    stxtExec = staticText(body, "stxtExec", 96, 38, 305, 17, plain13, Qt::AlignLeft | Qt::AlignVCenter);

    auto* g2 = place(new QGroupBox(QStringLiteral("レース条件")), body, "GroupBox2", 8, 56, 241, 81);
    // Each tuple is object name, caption, and x, y, width inside the group. conditions() and
    // btnCSVOutClick look the boxes up by these names, so the names must not change.
    const std::tuple<const char*, const char16_t*, int, int, int> classBoxes[] = {
        {"chkShin", u"新馬", 6, 16, 46},      {"chkMishori", u"未勝", 52, 16, 46}, {"chk500man", u"１勝", 98, 16, 46},
        {"chk1000man", u"２勝", 144, 16, 46}, {"chk1600man", u"３勝", 190, 16, 46},
        {"chkOpen", u"OP", 4, 37, 34},        {"chkListed", u"OP_L", 38, 37, 46}, {"chkG3", u"G3", 84, 37, 34},
        {"chkG2", u"G2", 118, 37, 34},        {"chkG1", u"G1", 152, 37, 34},      {"chkJusho", u"他重賞", 186, 37, 53},
        {"chk2sai", u"２歳", 6, 58, 50},      {"chk3sai", u"３歳", 56, 58, 50},   {"chk3jyo", u"３歳上", 106, 58, 64},
        {"chk4jyo", u"４歳上", 170, 58, 64},
    };
    for (const auto& [name, caption, x, y, w] : classBoxes)
        box(g2, name, QString::fromUtf16(caption), x, y, w);
    g2->findChild<QCheckBox*>(QStringLiteral("chkJusho"))->setFont(pixelFont(kFontPGothic, 11));

    auto* g1 = place(new QGroupBox(QStringLiteral("馬券種類")), body, "GroupBox1", 252, 56, 185, 39);
    // Radio buttons are exclusive among siblings, so each group box (bet type here, prediction
    // source in g3) forms its own choice.
    rbtnTansho = place(new QRadioButton(QStringLiteral("単勝")), g1, "rbtnTansho", 6, 17, 44, 17);
    rbtnUmaRen = place(new QRadioButton(QStringLiteral("馬連")), g1, "rbtnUmaRen", 50, 17, 44, 17);
    rbtnUmaTan = place(new QRadioButton(QStringLiteral("馬単")), g1, "rbtnUmaTan", 94, 17, 44, 17);
    rbtnRenfuku = place(new QRadioButton(QStringLiteral("3連複")), g1, "rbtnRenfuku", 137, 17, 46, 17);
    auto* g3 = place(new QGroupBox(QStringLiteral("予想")), body, "GroupBox3", 440, 56, 82, 39);
    rbtnCPU = place(new QRadioButton(QStringLiteral("PC")), g3, "rbtnCPU", 6, 17, 36, 17);
    rbtnUSR = place(new QRadioButton(QStringLiteral("US")), g3, "rbtnUSR", 44, 17, 36, 17);
    btnCdRst = button(body, "btnCdRst", QStringLiteral("条件初期化"), QStringLiteral("集計条件を初期状態に戻します"), 536,
                      75, 81, 17);

    auto* g4 = place(new QGroupBox(QStringLiteral("距離")), body, "GroupBox4", 252, 96, 224, 41);
    box(g4, "chkTurf", QStringLiteral("芝"), 2, 18, 30);
    box(g4, "chkDart", QStringLiteral("ダ"), 32, 18, 30);
    box(g4, "chkSho", QStringLiteral("障"), 62, 18, 30);
    // Two four-digit boxes, "～" and the unit "m" inside the group's 224 pixels: the boxes are
    // 52 wide and "m" starts on the last pixel of the second, so that its label ends inside the
    // group's frame (its glyph starts a pixel in).
    cboFrom = place(new QComboBox, g4, "cboFrom", 92, 16, 52, 21);
    const QFont small = pixelFont(kFontPGothic, 12, true);
    label(g4, "Label14", QStringLiteral("～"), 145, 19, &small);
    cboTo = place(new QComboBox, g4, "cboTo", 157, 16, 52, 21);
    label(g4, "Label13", QStringLiteral("m"), 208, 17, &tilde);
    // One filter serves both distance boxes; the window owns it.
    auto* keys = new DistanceKeyFilter(this);
    for (QComboBox* c : {cboFrom, cboTo}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        for (const char* d : {"1000", "1150", "1200", "1300", "1400", "1500", "1600", "1700", "1800", "1900", "2000",
                              "2100", "2200", "2300", "2400", "2500", "2600", "3000", "3200", "3400", "3600", "4000",
                              "4500"})
            c->addItem(QString::fromLatin1(d));
        // Four digits at most. The input method is turned off because composed text does not
        // arrive as key presses, and the filter would never see it.
        c->lineEdit()->setMaxLength(4);
        c->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        c->lineEdit()->installEventFilter(keys);
    }
    auto* g5 = place(new QGroupBox(QStringLiteral("馬場状態")), body, "GroupBox5", 478, 96, 140, 41);
    box(g5, "chkB1", QStringLiteral("良"), 6, 18, 33);
    box(g5, "chkB2", QStringLiteral("稍"), 39, 18, 33);
    box(g5, "chkB3", QStringLiteral("重"), 72, 18, 33);
    box(g5, "chkB4", QStringLiteral("不"), 105, 18, 33);
    auto* g6 = place(new QGroupBox(QStringLiteral("性別")), body, "GroupBox6", 8, 138, 241, 38);
    box(g6, "chkZenSei", QStringLiteral("牡・牝・セ"), 6, 16, 68);
    box(g6, "chkBoHin", QStringLiteral("牡・牝"), 76, 16, 54);
    box(g6, "chkHinGen", QStringLiteral("牝限定"), 130, 16, 54);
    box(g6, "chkBoSen", QStringLiteral("牡・セ"), 184, 16, 54);
    auto* g7 = place(new QGroupBox(QStringLiteral("重量")), body, "GroupBox7", 252, 138, 204, 38);
    box(g7, "chkBarei", QStringLiteral("馬齢"), 6, 16, 46);
    box(g7, "chkTeiryo", QStringLiteral("定量"), 52, 16, 46);
    box(g7, "chkBettei", QStringLiteral("別定"), 98, 16, 46);
    box(g7, "chkHande", QStringLiteral("ハンデ"), 144, 16, 56);
    // conditionBoxes() gathers the check boxes of these groups for the reset and the run lock.
    // chkTgtMrk lies outside them and is handled on its own.
    m_conditionGroups = {g2, g4, g5, g6, g7};
    label(body, "Label12", QStringLiteral("レース名"), 464, 139);
    edtRcName = place(new QLineEdit, body, "edtRcName", 462, 155, 155, 20);

    // A caption label paired with its value box; text points at the member that receives the
    // created value box.
    struct Summary {
        const char* labelName;
        const char16_t* caption;
        int labelX;
        QLabel** text;
        const char* textName;
        int textX, textW, top;
    };
    const Summary summary[] = {
        {"Label4", u"レース数", 8, &stxtRaceCnt, "stxtRaceCnt", 58, 45, 180},
        {"Label5", u"予想数", 108, &stxtYosoCnt, "stxtYosoCnt", 150, 45, 180},
        {"Label6", u"的中数", 200, &stxtHitNum, "stxtHitNum", 242, 45, 180},
        {"lbl_rate", u"", 292, &stxtRate, "stxtRate", 350, 45, 180},
        {"Label7", u"的中率", 400, &stxtHitRate, "stxtHitRate", 442, 50, 180},
        {"Label8", u"購入", 8, &stxtBuySum, "stxtBuySum", 40, 70, 200},
        {"Label9", u"払戻", 116, &stxtPaySum, "stxtPaySum", 148, 70, 200},
        {"Label10", u"最高配当", 224, &stxtMaxPay, "stxtMaxPay", 276, 70, 200},
        {"Label11", u"回収率", 352, &stxtRcvRate, "stxtRcvRate", 394, 60, 200},
    };
    for (const Summary& s : summary) {
        QLabel* l = label(body, s.labelName, QString::fromUtf16(s.caption), s.labelX, s.top + 2, &summaryLabel);
        // lbl_rate has an empty caption until a bet-type toggle sets it, so it is widened to reach
        // its value box (350 - 292 - 2 = 56 pixels) instead of keeping the width of empty text.
        if (QLatin1String(s.labelName) == QLatin1String("lbl_rate")) {
            lbl_rate = l;
            lbl_rate->resize(s.textX - s.labelX - 2, l->height()); // its caption follows the bet type
        }
        *s.text = staticText(body, s.textName, s.textX, s.top, s.textW, 17, value);
    }
    // conditions() and runControls() take this box into account only while it is not hidden.
    chkTgtMrk = place(new QCheckBox(QStringLiteral("馬印データ作成")), body, "chkTgtMrk", 512, 180, 105, 17);
    btnCSVOut = button(body, "btnCSVOut", QStringLiteral("CSV出力"), QStringLiteral("集計結果をCSV出力します"), 526,
                       200, 89, 17);
    // A zero-sized, hidden list of year folders that Set_Year_Items fills; runControls includes
    // it, so it is disabled and enabled with the run.
    cboShuYear = place(new QComboBox, body, "cboShuYear", 0, 0, 0, 0);
    cboShuYear->hide();

    // Tabs sit at the bottom with a fixed tab size, and Draw_ColorTab paints them.
    pgcList = place(new TPageControl, body, "pgcList", 6, 222, 617, 377);
    pgcList->setTabPosition(QTabWidget::South);
    pgcList->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 65px; height: 20px; }"));
    pgcList->setOnDrawTab(Draw_ColorTab);
    // The grids go into pgcList, so it has to exist first.
    buildGrids();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    pmnPlayVTR = PopupMenu1->addAction(QStringLiteral("レース動画を再生(&R)"));
    pmnPlayVTR->setObjectName(QStringLiteral("pmnPlayVTR"));
    pmnOpnShu = PopupMenu1->addAction(QStringLiteral("出馬表を開く(&S)"));
    pmnOpnShu->setObjectName(QStringLiteral("pmnOpnShu"));
    setWidget(body);
    adjustSize(); // an MDI child added before its client area would keep its empty size

    connect(btnStart, &QPushButton::clicked, this, &TfrShkMain::btnStartClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrShkMain::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrShkMain::btnExitClick);
    connect(btnCdRst, &QPushButton::clicked, this, &TfrShkMain::btnCdRstClick);
    connect(btnCSVOut, &QPushButton::clicked, this, &TfrShkMain::btnCSVOutClick);
    connect(pmnPlayVTR, &QAction::triggered, this, &TfrShkMain::pmnPlayVTRClick);
    connect(pmnOpnShu, &QAction::triggered, this, &TfrShkMain::pmnOpnShuClick);
    // The bet type names the axis rate; a choice made by code counts as well.
    const QRadioButton* bets[] = {rbtnTansho, rbtnUmaRen, rbtnUmaTan, rbtnRenfuku};
    // i indexes kRateLabels, so the order of bets must match that table. These connections exist
    // before FormCreate checks rbtnUmaRen, which gives lbl_rate its first caption.
    for (int i = 0; i < 4; ++i)
        connect(bets[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                lbl_rate->setText(kRateLabels[i]);
        });
    // Escape clicks whichever of the cancel and close buttons is enabled; Enter the default button.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut is active only while focus is inside this window, so other MDI children keep
    // their own Escape handling.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] {
        if (btnCancel->isEnabled())
            btnCancel->click();
        else if (btnExit->isEnabled())
            btnExit->click();
    });
    // Both Return and keypad Enter start the run. In the distance boxes the key filter accepts the
    // override first, so these shortcuts do not fire there.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            if (btnStart->isEnabled())
                btnStart->click();
        });
    }
}

// Builds one sheet and grid per kTabs entry, in tab order. m_grids is indexed by the enum, not by
// tab position (for example, Day is the second tab), and visibleTab maps one to the other through
// kTabs.
void TfrShkMain::buildGrids()
{
    for (const TabLayout& t : kTabs) {
        auto* sheet = new TTabSheet;
        sheet->setObjectName(QString::fromLatin1(t.sheet));
        auto* g = place(new StringGrid, sheet, t.name, 0, 3, 609, 341);
        g->setFont(pixelFont(kFontGothic, 13));
        // Default drawing is off, so every cell, headers included, is painted by drawCell.
        g->setDefaultDrawing(false);
        g->setFixedCols(0);
        const QList<Column>& cols = columnsOf(t.grid);
        g->setColCount(int(cols.size()));
        // One header row plus one empty data row until a run fills the model.
        g->setRowCount(2);
        g->setFixedRows(1);
        g->setLeftCol(0); // no fixed column: the first column scrolls and is shown first
        for (int c = 0; c < cols.size(); ++c) {
            // Column 0 takes its header from the tab, because the first tally column has an empty
            // header.
            g->setCells(c, 0, QString::fromUtf16(c == 0 ? t.head0 : cols[c].header));
            g->setColWidths(c, cols[c].width);
        }
        const ShkGrid which = t.grid;
        g->OnDrawCell = [this, which](StringGrid* s, int c, int r, const QRect& rect, GridDrawState st, QPainter& p) {
            drawCell(which, s, c, r, rect, int(st), p);
        };
        // DblClick carries no position, so each press point is stored per grid for stgDblClick.
        // Presses on the race grid also go to the right-click popup handler.
        connect(g, &StringGrid::MouseDown, this, [this, which](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            m_lastPress[int(which)] = QPoint(x, y);
            if (which == ShkGrid::Race)
                stgShuRResMouseDown(b, x, y);
        });
        connect(g, &StringGrid::DblClick, this, [this, which] { stgDblClick(which); });
        m_grids[int(which)] = g;
        pgcList->addTab(sheet, QString::fromUtf16(t.caption));
    }
    fitRowHeights();
}

void TfrShkMain::FormCreate()
{
    // Starting state: all courses, today as both ends of the date range, and the full distance
    // range (first to last item). The bet type is 馬連 and the prediction is PC. CSV output stays
    // disabled until a run finds races.
    numberWindow();
    move(5, 5);
    cboCrs->setCurrentIndex(cboCrs->count() - 1);
    const QDateTime now = appclock::now();
    dtpFromDate->setDate(now.date());
    dtpToDate->setDate(now.date());
    Set_Year_Items();
    cboTo->setCurrentIndex(cboTo->count() - 1);
    btnCSVOut->setEnabled(false);
    for (int i = 0; i < pgcList->count(); ++i)
        static_cast<TTabSheet*>(pgcList->widget(i))->setColor(gTabColor);
    pgcList->setCurrentIndex(0);
    rbtnUmaRen->setChecked(true);
    rbtnCPU->setChecked(true);
    btnCancel->setEnabled(false);
    // The window registers with the top window's menu only when that window exists.
    if (frTop)
        frTop->Add_MenuItem(this);
}

// Adds each subfolder of RA/ under gDataDir, hidden and system folders included, whose name parses
// as a positive integer; folders are sorted by name ignoring case. A name such as "tmp" parses to
// 0 and is skipped. Items are appended without clearing first.
void TfrShkMain::Set_Year_Items()
{
    const QFileInfoList entries = QDir(gDataDir + QStringLiteral("RA/"))
                                      .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                     QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries)
        if (numfmt::strToIntDef(e.fileName(), 0) > 0)
            cboShuYear->addItem(e.fileName());
}

// Only stores the flag; FormCloseQuery refuses to close while it is false.
void TfrShkMain::Swt_CloseButton(bool Enable)
{
    m_closeEnabled = Enable;
}

// Pointers to each grid's model in enum order; runShkTotals writes the results through them, so
// the pointers are valid only while the grids exist.
ShkGridSet TfrShkMain::gridSet() const
{
    ShkGridSet s;
    for (int i = 0; i < kShkGridCount; ++i)
        s.grid[i] = &m_grids[i]->model();
    return s;
}

ShkGrid TfrShkMain::visibleTab() const
{
    // qBound turns a current index of -1 (no tab) into the first entry.
    return kTabs[qBound(0, pgcList->currentIndex(), kShkGridCount - 1)].grid;
}

// The check boxes of the five condition groups, in findChildren order.
QList<QCheckBox*> TfrShkMain::conditionBoxes() const
{
    QList<QCheckBox*> out;
    for (QGroupBox* g : m_conditionGroups)
        out << g->findChildren<QCheckBox*>();
    return out;
}

// Takes a snapshot of the controls for one run or range check. Each number list is converted back
// to its 1-based value.
ShkConditions TfrShkMain::conditions() const
{
    ShkConditions c;
    c.dtpFromDate = dtpFromDate->date();
    c.dtpToDate = dtpToDate->date();
    c.cboFrRcN = cboFrRcN->currentIndex() + 1;
    c.cboToRcN = cboToRcN->currentIndex() + 1;
    c.cboFrShu = cboFrShu->currentIndex() + 1;
    c.cboToShu = cboToShu->currentIndex() + 1;
    c.cboMthFr = cboMthFr->currentIndex() + 1;
    c.cboMthTo = cboMthTo->currentIndex() + 1;
    c.cboCrs = cboCrs->currentText();
    c.edtRcName = edtRcName->text();
    // findChild looks the box up by name, so each name in the table below must match the one given
    // in buildControls.
    const auto ticked = [this](const char* name) {
        return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
    };
    const std::pair<bool ShkConditions::*, const char*> boxes[] = {
        {&ShkConditions::chkShin, "chkShin"},       {&ShkConditions::chkMishori, "chkMishori"},
        {&ShkConditions::chk500man, "chk500man"},   {&ShkConditions::chk1000man, "chk1000man"},
        {&ShkConditions::chk1600man, "chk1600man"}, {&ShkConditions::chkOpen, "chkOpen"},
        {&ShkConditions::chkListed, "chkListed"},   {&ShkConditions::chkJusho, "chkJusho"},
        {&ShkConditions::chkG3, "chkG3"},           {&ShkConditions::chkG2, "chkG2"},
        {&ShkConditions::chkG1, "chkG1"},           {&ShkConditions::chk2sai, "chk2sai"},
        {&ShkConditions::chk3sai, "chk3sai"},       {&ShkConditions::chk3jyo, "chk3jyo"},
        {&ShkConditions::chk4jyo, "chk4jyo"},       {&ShkConditions::chkTurf, "chkTurf"},
        {&ShkConditions::chkDart, "chkDart"},       {&ShkConditions::chkSho, "chkSho"},
        {&ShkConditions::chkB1, "chkB1"},           {&ShkConditions::chkB2, "chkB2"},
        {&ShkConditions::chkB3, "chkB3"},           {&ShkConditions::chkB4, "chkB4"},
        {&ShkConditions::chkZenSei, "chkZenSei"},   {&ShkConditions::chkBoHin, "chkBoHin"},
        {&ShkConditions::chkHinGen, "chkHinGen"},   {&ShkConditions::chkBoSen, "chkBoSen"},
        {&ShkConditions::chkBarei, "chkBarei"},     {&ShkConditions::chkTeiryo, "chkTeiryo"},
        {&ShkConditions::chkBettei, "chkBettei"},   {&ShkConditions::chkHande, "chkHande"},
    };
    for (const auto& [member, name] : boxes)
        c.*member = ticked(name);
    c.cboFrom = cboFrom->currentText();
    c.cboTo = cboTo->currentText();
    // Any state other than the first three radios yields 連複, which is not the 3連複 caption of the
    // button.
    c.BetType = rbtnTansho->isChecked()   ? QStringLiteral("単勝")
                : rbtnUmaRen->isChecked() ? QStringLiteral("馬連")
                : rbtnUmaTan->isChecked() ? QStringLiteral("馬単")
                                          : QStringLiteral("連複");
    c.YosoMode = rbtnCPU->isChecked() ? QStringLiteral("CPU") : QStringLiteral("USR");
    // A hidden box counts as unticked, whatever its check state.
    c.TgtMrk = !chkTgtMrk->isHidden() && chkTgtMrk->isChecked();
    return c;
}

// Disabled for the run and enabled again afterwards. btnCancel and btnCSVOut are left out because
// startRun and endRun set them separately.
QList<QWidget*> TfrShkMain::runControls() const
{
    QList<QWidget*> w{btnStart,  btnExit,  btnCdRst, pgcList,  dtpFromDate, dtpToDate, cboShuYear, cboCrs,
                      cboFrom,   cboTo,    cboFrRcN, cboToRcN, cboFrShu,    cboToShu,  cboMthFr,   cboMthTo,
                      edtRcName, rbtnTansho, rbtnUmaRen, rbtnUmaTan, rbtnRenfuku, rbtnCPU, rbtnUSR};
    for (QCheckBox* b : conditionBoxes())
        w << b;
    if (!chkTgtMrk->isHidden())
        w << chkTgtMrk;
    return w;
}

void TfrShkMain::startRun()
{
    // The summary boxes are cleared and the grids hidden while a run rewrites their models; only
    // Cancel stays usable.
    for (QLabel* t : {stxtExec, stxtRaceCnt, stxtYosoCnt, stxtHitNum, stxtHitRate, stxtBuySum, stxtPaySum,
                      stxtRcvRate, stxtMaxPay, stxtRate})
        t->clear();
    for (StringGrid* g : m_grids)
        g->hide();
    btnCSVOut->setEnabled(false);
    for (QWidget* w : runControls())
        w->setEnabled(false);
    btnCancel->setEnabled(true);
}

void TfrShkMain::endRun(const ShkRunOutcome& out)
{
    // The summary texts come from shkSummary for the run's race count. Row heights are refitted
    // because the run changed the row counts.
    const ShkSummary s = shkSummary(out.raceCount);
    const std::pair<QLabel*, QString> texts[] = {
        {stxtRaceCnt, s.stxtRaceCnt}, {stxtYosoCnt, s.stxtYosoCnt}, {stxtHitNum, s.stxtHitNum},
        {stxtHitRate, s.stxtHitRate}, {stxtRate, s.stxtRate},       {stxtBuySum, s.stxtBuySum},
        {stxtPaySum, s.stxtPaySum},   {stxtRcvRate, s.stxtRcvRate}, {stxtMaxPay, s.stxtMaxPay}};
    for (const auto& [l, t] : texts)
        l->setText(t);
    fitRowHeights();
    for (StringGrid* g : m_grids)
        g->show();
    for (QWidget* w : runControls())
        w->setEnabled(true);
    // CSV output is possible only when at least one race was tallied.
    btnCSVOut->setEnabled(out.raceCount > 0);
    btnCancel->setEnabled(false);
}

void TfrShkMain::btnStartClick()
{
    // The cancel flag is cleared before each run. A Cancel click during the run sets it again,
    // arriving through the events the run pumps.
    gShkCancel = false;
    const ShkConditions c = conditions();
    if (const QString message = shkRangeError(c); !message.isEmpty()) {
        showMessage(this, kAppCaption, message, MsgIcon::Warning);
        return;
    }
    // The guarded pointer lets eventpump::pump report that the window was destroyed while events
    // were being processed.
    QPointer<TfrShkMain> self(this);
    ShkRunOutcome out;
    {
        // The window lock lasts for the whole run and ends with this scope, on the early return
        // paths as well.
        const WindowLockGuard lock(Tag());
        Swt_CloseButton(false);
        startRun();
        // One pump lets the disabled controls repaint before the run starts; if the window is
        // already gone, nothing more is touched.
        if (!eventpump::pump(self))
            return;
        ShkRunHooks hooks;
        hooks.showRace = [this](const QString& text) { stxtExec->setText(text); };
        // Throwing unwinds out of runShkTotals once the window is gone; the catch below then
        // returns without touching any member.
        hooks.pump = [self] {
            if (!eventpump::pump(self))
                throw WindowGone();
        };
        hooks.writeMarks = writeMarkLine;
        try {
            out = runShkTotals(c, gridSet(), hooks);
        } catch (const WindowGone&) {
            return; // the lock ends with the guard; nothing of the window is left to touch
        } catch (...) {
            // On any other exception, the controls and the close flag are restored with the
            // partial result before the exception is rethrown, so the window is not left locked.
            endRun(out);
            Swt_CloseButton(true);
            throw;
        }
        endRun(out);
        Swt_CloseButton(true);
    }
    // Messages appear only after the lock is released. A file error wins over a cancel, and
    // unwritten marks are reported in addition to either.
    if (!out.errorPath.isEmpty())
        showMessage(this, kAppCaption,
                    QStringLiteral("データファイルを読み書きできません。\r\n") + out.errorPath + QStringLiteral("\r\n")
                        + out.errorText,
                    MsgIcon::Error);
    else if (out.cancelled)
        showMessage(this, kAppCaption, QStringLiteral("集計が中止されました"), MsgIcon::Warning);
    if (!out.unwrittenMarks.isEmpty())
        showMessage(this, kAppCaption, marksNotWrittenText(gMkFld, out.unwrittenMarks), MsgIcon::Warning);
}

void TfrShkMain::btnCancelClick()
{
    // Only sets the flag; the running tally reads it.
    gShkCancel = true;
}

void TfrShkMain::btnExitClick()
{
    close();
}

// Restores the defaults that buildControls and FormCreate set: index 11 is race 12, and index 17
// is 18 runners. The dates and chkTgtMrk are left as they are.
void TfrShkMain::btnCdRstClick()
{
    cboCrs->setCurrentIndex(cboCrs->count() - 1);
    cboFrRcN->setCurrentIndex(0);
    cboToRcN->setCurrentIndex(11);
    cboFrShu->setCurrentIndex(0);
    cboToShu->setCurrentIndex(17);
    cboMthFr->setCurrentIndex(0);
    cboMthTo->setCurrentIndex(11);
    for (QCheckBox* b : conditionBoxes())
        b->setChecked(true);
    cboFrom->setCurrentIndex(0);
    cboTo->setCurrentIndex(cboTo->count() - 1);
    edtRcName->clear();
    rbtnUmaRen->setChecked(true);
    rbtnCPU->setChecked(true);
}

void TfrShkMain::btnCSVOutClick()
{
    // The first save proposes a name from the current tab's caption and the race grid. Later saves
    // propose the last chosen file name, and shkSaveStart supplies the folder.
    const ShkSaveStart start = shkSaveStart(
        m_saveName.isEmpty() ? shkProposedName(pgcList->tabText(pgcList->currentIndex()), grid(ShkGrid::Race)->model())
                             : QFileInfo(m_saveName).fileName());
    FileChoice choice;
    choice.kind = FileChoice::SaveFile;
    choice.directory = start.folder;
    choice.selectFile = start.fileName;
    choice.filter = QStringLiteral("csvファイル (*.csv)");
    choice.defaultSuffix = QStringLiteral("csv");
    const QString name = chooseFile(this, choice);
    if (name.isEmpty())
        return;
    m_saveName = name;
    // The tab is read once, so the file holds the grid that was shown when the save began.
    const ShkGrid tab = visibleTab();
    // The chosen path goes to Wrt_ShuOut_Ini before the file is written.
    Wrt_ShuOut_Ini(name);
    QWidget* const locked[] = {btnStart, cboCrs, rbtnTansho, rbtnUmaRen, rbtnUmaTan, rbtnCPU, rbtnUSR, btnExit, pgcList};
    const char* const boxes[] = {"chkMishori", "chk500man", "chk1000man", "chk1600man", "chkOpen",
                                 "chkListed",  "chkJusho",  "chkG3",      "chkG2",      "chkG1"};
    // The listed controls, plus the class boxes found by name, stay disabled while the file is
    // written.
    QList<QWidget*> controls(std::begin(locked), std::end(locked));
    for (const char* b : boxes)
        controls << findChild<QCheckBox*>(QString::fromLatin1(b));
    for (QWidget* w : controls)
        w->setEnabled(false);
    QString error;
    const bool ok = saveWholeFile(name, shkCsvBytes(tab, grid(tab)->model()), &error);
    for (QWidget* w : controls)
        w->setEnabled(true);
    if (!ok)
        showMessage(this, kAppCaption, name + QStringLiteral("\r\nファイルに書き込めませんでした。\r\n") + error,
                    MsgIcon::Error);
}

// The cell comes from the press point stored by the MouseDown handler, since the double-click
// carries no position.
void TfrShkMain::stgDblClick(ShkGrid Which)
{
    StringGrid* g = grid(Which);
    int col, row;
    g->MouseToCell(m_lastPress[int(Which)].x(), m_lastPress[int(Which)].y(), col, row);
    if (col < 0)
        return;
    // A header double-click sorts the grid by that column; the grid is disabled during the sort
    // and repainted afterwards.
    if (row == 0) {
        g->setEnabled(false);
        Srt_Shu_Grid(Which, g->model(), col);
        g->setEnabled(true);
        g->viewport()->update();
        return;
    }
    // The race card opens only from the race-name column (4) of a non-empty row on the race grid.
    // It uses the grid's current cell rather than the mapped one.
    if (Which != ShkGrid::Race || g->Col() != 4 || g->Cells(4, g->Row()).trimmed().isEmpty())
        return;
    RaceCardOpening o;
    o.mode = QStringLiteral("過去");
    // The first eight characters of the date column, together with the hidden racecourse column 2
    // and race number column 3, identify the past race.
    o.raceDate = g->Cells(0, g->Row()).trimmed().left(8);
    o.jyoCD = g->Cells(2, g->Row()).trimmed();
    o.raceNum = g->Cells(3, g->Row()).trimmed();
    o.owner = this;
    openRaceCard(o);
}

void TfrShkMain::stgShuRResMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::RightButton)
        return;
    StringGrid* g = grid(ShkGrid::Race);
    int col, row;
    g->MouseToCell(X, Y, col, row);
    // Only data rows in the visible columns 0..4 open the popup.
    if (row < 1 || col < 0 || col > 4)
        return;
    const QString date = g->Cells(0, row).trimmed();
    const QString jyo = g->Cells(2, row).trimmed();
    const QString raceNum = g->Cells(3, row).trimmed();
    // The key is date, racecourse code and race number joined together; the video check and
    // pmnPlayVTRClick use it as it stands.
    const QString key = date + jyo + raceNum;
    if (key.isEmpty())
        return;
    m_popKey = key;
    pmnPlayVTR->setEnabled(gRaceVtr);
    const QString race = date + u'.' + g->Cells(1, row).trimmed() + raceNum + u'R' + u'.' + g->Cells(4, row).trimmed();
    pmnPlayVTR->setText(QStringLiteral("レース動画を再生 [") + race + QStringLiteral("] (&R)"));
    pmnOpnShu->setText(QStringLiteral("出馬表を開く       [") + race + QStringLiteral("] (&S)"));
    // The date is split into its first four characters (the year) and the next four (the month and
    // day) for pmnOpnShuClick.
    m_popParts[0] = date.left(4);
    m_popParts[1] = date.mid(4, 4);
    m_popParts[2] = jyo;
    m_popParts[3] = raceNum;
    // The video item stays enabled only when videos are switched on and JVMVCheck returns a
    // positive value for the key. The check runs only while the top window and its link exist.
    if (gRaceVtr && frTop && frTop->JVLink1 && frTop->JVLink1->JVMVCheck(key) <= 0)
        pmnPlayVTR->setEnabled(false);
    // The click point is in viewport coordinates, so it is mapped from the viewport to place the
    // menu under the cursor.
    PopupMenu1->popup(g->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TfrShkMain::pmnPlayVTRClick()
{
    // Plays the race stored at right-click time, not the current cell.
    if (frTop)
        Play_Race_Video(this, *frTop->JVLink1, m_popKey);
}

void TfrShkMain::pmnOpnShuClick()
{
    // Opens the race card in popup mode from the parts stored at right-click time.
    RaceCardOpening o;
    o.popup = true;
    o.popYear = m_popParts[0];
    o.popMonthDay = m_popParts[1];
    o.popJyoCD = m_popParts[2];
    o.popRaceNum = m_popParts[3];
    o.owner = this;
    openRaceCard(o);
}

bool TfrShkMain::FormCloseQuery()
{
    // Closing is refused while a run holds m_closeEnabled false.
    if (!m_closeEnabled)
        return false;
    // The global race rows and RA file lists filled for tallying are dropped when the window
    // closes.
    gShkRaceRows.clear();
    gShkRAFiles.clear();
    // swc_enable is called with an empty tag and true, but only when a locking instance exists.
    if (TWindowLocking* lock = TWindowLocking::instance())
        lock->swc_enable(QString(), true);
    return true;
}

// The header row is 18 pixels high and each data row 15; this runs again after each run because
// the row counts change.
void TfrShkMain::fitRowHeights()
{
    for (StringGrid* g : m_grids) {
        g->setRowHeights(0, 18);
        for (int r = 1; r < g->RowCount(); ++r)
            g->setRowHeights(r, 15);
    }
}

void TfrShkMain::drawCell(ShkGrid Which, StringGrid* Sender, int ACol, int ARow, const QRect& Rect, int State,
                          QPainter& Canvas) const
{
    Canvas.setFont(Sender->font());
    const QPalette& pal = Sender->palette();
    // Fixed rows use the palette's button color and data rows its base color. In data rows, the
    // sorted column gets its own background.
    QColor brush = pal.color((State & gdFixed) ? QPalette::Button : QPalette::Base);
    QColor pen = pal.color(QPalette::Text);
    const QString text = Sender->Cells(ACol, ARow);
    if (ARow >= Sender->FixedRows()) {
        if (ACol == gShkSortState[int(Which)].col)
            brush = vclColor(0xEEFFE0);
        // In the 収支 column the pen follows the sign of the parsed value: for example "-500" gives
        // the negative color, and empty or non-numeric text counts as 0 and gives the third color.
        if (ACol == balanceColumn(Which)) {
            const int v = numfmt::strToIntDef(text, 0);
            pen = v > 0 ? vclColor(0xFF0000) : v < 0 ? vclColor(0x0000FF) : vclColor(0x000000);
        }
    }
    // The grid text offset of the settings moves the left edge (plus moves left).
    QRect r = Rect;
    // Moving the left edge by gStgPos shifts the text; for example, gStgPos 2 starts the fill and
    // the text 2 pixels further left.
    r.setLeft(Rect.left() - gStgPos);
    Canvas.fillRect(r, brush);
    Canvas.setPen(pen);
    // value() returns an empty alignment for a column past the table.
    const Qt::Alignment align = columnsOf(Which).value(ACol).align;
    drawLayoutText(Canvas, r, int(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
}
