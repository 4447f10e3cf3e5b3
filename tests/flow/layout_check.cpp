#include "layout_check.h"

#include "platform/ui/stringgrid.h"
#include "support/text_recorder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QSizeGrip>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>

namespace {

// The part of w that its parents up to the window leave visible and that no control stacked
// above it covers (a later sibling of w or of a parent; a size grip draws its dots only), in w's
// coordinates.
QRegion visibleRegion(const QWidget* w, const QWidget* window)
{
    QRegion r(w->rect());
    for (const QWidget* p = w; p != window && p->parentWidget(); p = p->parentWidget()) {
        const QWidget* parent = p->parentWidget();
        const QPoint at = w->mapFrom(parent, QPoint(0, 0));
        r &= QRect(at, parent->size());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(p)) + 1; i < siblings.size(); ++i)
            if (auto* s = qobject_cast<QWidget*>(siblings[i]);
                s && !s->isWindow() && s->isVisibleTo(window) && !qobject_cast<QSizeGrip*>(s))
                r -= s->geometry().translated(at);
    }
    return r;
}

// The largest rectangle of a region, the room a text has in it.
QRect largestIn(const QRegion& r)
{
    QRect largest;
    for (const QRect& rect : r)
        if (qint64(rect.width()) * rect.height() > qint64(largest.width()) * largest.height())
            largest = rect;
    return largest;
}

QString controlPath(const QWidget* w, const QWidget* window)
{
    QStringList parts;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            parts.prepend(p->objectName());
    QString own = w->objectName();
    if (own.isEmpty() || own.startsWith(QLatin1String("qt_"))) {
        // Unnamed: its class and its place among the same class under the window.
        int n = 0;
        for (const QWidget* s : window->findChildren<QWidget*>())
            if (s == w)
                break;
            else if (s->metaObject() == w->metaObject())
                ++n;
        own = QString::fromLatin1(w->metaObject()->className()) + u'#' + QString::number(n);
    }
    parts.append(own);
    return parts.join(u'/');
}

// The text of one control, cell or tab when any run of it leaves its room: the room is the clip a
// run was drawn under within `room`; the need spans the room and every run that leaves it. A cell
// may hold lines below its row that are not meant to show; a control's text must show whole also
// from top to bottom (a label its parent cuts off shows nothing).
void collect(const QList<TextRecorder::Run>& runs, const QRect& room, const QString& control, int col,
             QList<TextOverflow>& out)
{
    const bool cell = col >= 0;
    // A run drawn again at the same place under a narrower clip is a selection's highlight over
    // the text: the widest clip it is drawn under is its room.
    auto widestClip = [&](const TextRecorder::Run& run) {
        QRectF clip = run.clip;
        for (const TextRecorder::Run& other : runs)
            if (other.text == run.text && other.ink == run.ink)
                clip = clip.isEmpty() || other.clip.isEmpty() ? QRectF() : clip.united(other.clip);
        return clip;
    };
    QString text;
    QRectF wide, tall, shown = QRectF(room);
    QList<QRectF> seen;
    for (const TextRecorder::Run& run : runs) {
        if (seen.contains(run.ink))
            continue;
        seen.append(run.ink);
        QRectF r = QRectF(room);
        if (const QRectF clip = widestClip(run); !clip.isEmpty())
            r &= clip;
        const bool outsideRows = r.isEmpty() || run.ink.bottom() <= r.top() || run.ink.top() >= r.bottom();
        if (cell && outsideRows)
            continue;
        text += run.text;
        if (!r.isEmpty())
            shown = shown.united(r);
        if (outsideRows || run.ink.left() < r.left() - 0.5 || run.ink.right() > r.right() + 0.5)
            wide = wide.isNull() ? run.ink : wide.united(run.ink);
        else if (!cell && (run.ink.top() < r.top() - 1 || run.ink.bottom() > r.bottom() + 1))
            tall = tall.isNull() ? run.ink : tall.united(run.ink);
    }
    if (!wide.isNull()) {
        const qreal need = qMax(wide.right(), shown.right()) - qMin(wide.left(), shown.left());
        out.append({control, col, text, int(std::ceil(need - 0.5)), room.isEmpty() ? 0 : int(shown.width())});
    } else if (!tall.isNull()) {
        const qreal need = qMax(tall.bottom(), shown.bottom()) - qMin(tall.top(), shown.top());
        out.append({control, col, text, int(std::ceil(need - 0.5)), int(shown.height()), true});
    }
}

void checkWidget(QWidget* w, QWidget* window, QList<TextOverflow>& out)
{
    TextDevice dev;
    w->render(&dev, QPoint(), QRegion(), QWidget::RenderFlags());
    collect(dev.engine.runs, largestIn(visibleRegion(w, window)), controlPath(w, window), -1, out);
}

void checkTabBar(QTabBar* bar, QWidget* window, QList<TextOverflow>& out)
{
    const QRegion vis = visibleRegion(bar, window);
    if (vis.isEmpty())
        return;
    TextDevice dev;
    bar->render(&dev, QPoint(), QRegion(), QWidget::RenderFlags());
    const QString path = controlPath(bar->parentWidget() ? bar->parentWidget() : bar, window);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = largestIn(vis & bar->tabRect(i));
        QList<TextRecorder::Run> runs;
        for (TextRecorder::Run run : dev.engine.runs)
            if (tab.contains(run.ink.center().toPoint())) {
                run.clip = QRectF(); // the tab rule draws unclipped: the tab is the room
                runs.append(run);
            }
        collect(runs, tab, path + QStringLiteral("/tab ") + QString::number(i), -1, out);
    }
}

// The cells of the first rows. A grid with a horizontal scroll bar is scrolled column by column so
// that each column is seen whole once (a column cut by the view's edge only where no scrolling
// shows it whole), then scrolled back; one without is seen as it stands.
void checkGrid(StringGrid* g, QWidget* window, int gridRows, QList<TextOverflow>& out)
{
    const QString path = controlPath(g, window);
    const int rows = qMin(gridRows, g->RowCount());
    auto columnRect = [&](int c) {
        QRect r;
        for (int row = 0; row < rows && r.isEmpty(); ++row)
            r = g->CellRect(c, row);
        return r;
    };
    auto check = [&](int c, const QRegion& vis) {
        for (int r = 0; r < rows; ++r) {
            const QRect cell = largestIn(vis & g->CellRect(c, r));
            if (cell.isEmpty())
                continue;
            TextDevice dev;
            {
                QPainter p(&dev);
                p.setFont(g->font());
                g->paintCell(p, c, r, g->CellRect(c, r));
            }
            collect(dev.engine.runs, cell, path, c, out);
        }
    };
    const bool scrolls = g->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int shownLeft = g->LeftCol();
    QSet<int> done;
    for (int left = g->FixedCols(); scrolls && left < g->ColCount(); ++left) {
        g->setLeftCol(left);
        const QRegion vis = visibleRegion(g->viewport(), window);
        for (int c = 0; c < g->ColCount(); ++c) {
            const QRect cr = columnRect(c);
            if (done.contains(c) || cr.isEmpty())
                continue;
            if (largestIn(vis & cr).width() == cr.width() || c == g->LeftCol()) {
                check(c, vis);
                done.insert(c);
            }
        }
    }
    const QRegion vis = visibleRegion(g->viewport(), window);
    for (int c = 0; c < g->ColCount(); ++c)
        if (!done.contains(c) && !(vis & columnRect(c)).isEmpty())
            check(c, vis);
    g->setLeftCol(shownLeft);
}

// The headings and the cells of the first rows of a view with columns (a file dialog's details):
// each shows whole in its column, and the column inside the view, without scrolling.
void checkColumns(const QTreeView* view, QWidget* window, int rows, QList<TextOverflow>& out)
{
    const QString path = controlPath(view, window);
    const QHeaderView* header = view->header();
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        QList<std::pair<QString, int>> texts{
            {model->headerData(c, Qt::Horizontal).toString(), header->sectionSizeHint(c)}};
        for (int r = 0; r < qMin(rows, model->rowCount(root)); ++r) {
            const QModelIndex cell = model->index(r, c, root);
            texts.append({cell.data().toString(), view->sizeHintForIndex(cell).width()});
        }
        const QRect column(header->sectionViewportPosition(c), 0, header->sectionSize(c), 1);
        const int room = (column & view->viewport()->rect()).width();
        for (const auto& [text, need] : texts)
            if (need > room)
                out.append({path, c, text, need, room});
    }
}

void appendNew(QList<TextOverflow>& all, const QList<TextOverflow>& more)
{
    QSet<QString> seen;
    for (const TextOverflow& o : all)
        seen.insert(o.place() + u'\n' + o.text);
    for (const TextOverflow& o : more)
        if (!seen.contains(o.place() + u'\n' + o.text)) {
            seen.insert(o.place() + u'\n' + o.text);
            all.append(o);
        }
}

// Shows the page of every page control above w that holds it.
void reveal(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
}

// Whether a scroll area's viewport holds w: what it scrolls may reach past it.
bool scrolled(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// The room a parent gives its children: its contents rectangle; a group box's, the inside of its
// frame, which the layouts place controls in from the row of the caption.
QRect roomIn(const QWidget* parent)
{
    const auto* box = qobject_cast<const QGroupBox*>(parent);
    if (!box)
        return parent->contentsRect();
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.textAlignment = box->alignment();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const int line = 2 * opt.lineWidth + opt.midLineWidth; // an etched frame's two lines
    return box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, box)
        .adjusted(line, line, -line, -line);
}

void sweepScope(QWidget* window, QWidget* scope, int gridRows, WindowFindings& found)
{
    QList<TextOverflow> overflows;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const QRect room = roomIn(w->parentWidget());
        if (!w->size().isEmpty() && !room.contains(w->geometry()) && !scrolled(w, window)) {
            const QString path = controlPath(w, window);
            if (std::none_of(found.outside.cbegin(), found.outside.cend(),
                             [&](const ControlOutside& o) { return o.control == path; }))
                found.outside.append({path, w->geometry(), room});
        }
        if (auto* g = qobject_cast<StringGrid*>(w))
            checkGrid(g, window, gridRows, overflows);
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            checkTabBar(bar, window, overflows);
        else if (auto* view = qobject_cast<QTreeView*>(w))
            checkColumns(view, window, gridRows, overflows);
        else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
                 qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            checkWidget(w, window, overflows);
    }
    appendNew(found.overflows, overflows);
}

} // namespace

QString TextOverflow::place() const
{
    return col < 0 ? control : control + QStringLiteral(" col ") + QString::number(col);
}

WindowFindings sweepWindow(QWidget* window, int gridRows)
{
    WindowFindings found;
    sweepScope(window, window, gridRows, found);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        reveal(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            sweepScope(window, tabs->widget(i), gridRows, found);
        }
        tabs->setCurrentIndex(shown);
        QApplication::processEvents();
    }
    return found;
}
