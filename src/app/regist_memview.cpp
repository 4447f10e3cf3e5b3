/*
 * Keeps in memory everything a registration run shows, so the outcome can be read back afterwards.
 * Texts are stored in one hash, under a key built from the tab and the text kind. Each status is
 * kept as the tab's current one and also added to a list of the statuses that tab has shown. Bar
 * values are clamped as they are set. Each window-side event call is recorded as one line of text
 * in `events`.
 */
#include "app/regist_memview.h"

#include <algorithm>

int RegistMemView::textTab(RegTab tab, RegText which)
{
    // FileCnt, Download and Read share one key across all tabs, so every tab writes and reads the
    // same entry. For example, FileCnt on any tab maps to int(FileCnt), while Kind on tab 2 maps
    // to 200 + int(Kind).
    const bool shared = which == RegText::FileCnt || which == RegText::Download || which == RegText::Read;
    return (shared ? 0 : int(tab)) * 100 + int(which);
}

void RegistMemView::setText(RegTab tab, RegText which, const QString& text)
{
    m_texts.insert(textTab(tab, which), text);
}

QString RegistMemView::text(RegTab tab, RegText which) const
{
    return m_texts.value(textTab(tab, which));
}

void RegistMemView::setStatus(RegTab tab, const QString& text, RegColor color)
{
    m_status.insert(tab, {text, color});
    QStringList& shown = m_statusesShown[tab];
    // Only a repeat of the latest entry is dropped: the statuses A, A, B, A are listed as A, B, A.
    if (shown.isEmpty() || shown.last() != text)
        shown.append(text);
}

void RegistMemView::setBar(RegBar bar, int position, int maximum)
{
    // Positions stay within the bar's range, as a progress bar keeps them.
    const int max = std::max(0, maximum);
    // A negative maximum becomes 0 and pins the position at 0; position 12 with maximum 10 is
    // stored as 10.
    m_bars[int(bar)] = {std::clamp(position, 0, max), max};
}

bool RegistMemView::logContains(RegTab tab, const QString& text) const
{
    for (const QString& line : m_logs.value(tab)) {
        if (line.contains(text))
            return true;
    }
    return false;
}

void RegistMemView::setupFinished(bool blodSkip, bool slopSkip, bool woodSkip)
{
    events.append(QStringLiteral("setupFinished %1 %2 %3").arg(int(blodSkip)).arg(int(slopSkip)).arg(int(woodSkip)));
}

void RegistMemView::trainingStartMoved(const QString& spec, const QDate& start)
{
    // An invalid QDate formats as an empty string, so the line then ends after the spec and a
    // space.
    events.append(QStringLiteral("trainingStartMoved %1 %2").arg(spec, start.toString(QStringLiteral("yyyyMMdd"))));
}

void RegistMemView::addStartMoved(RegTab tab, const QDate& start)
{
    events.append(QStringLiteral("addStartMoved %1 %2").arg(int(tab)).arg(start.toString(QStringLiteral("yyyyMMdd"))));
}

void RegistMemView::skipOptionHidden(RegTab tab)
{
    events.append(QStringLiteral("skipOptionHidden %1").arg(int(tab)));
}
