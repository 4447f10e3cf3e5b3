/*
 * Works out the next header sort state and keeps it where the holder's kind says: in hidden
 * labels, in a class-wide pair, or in both. headerSort runs load, then the caller's sort, then
 * setState. An L holder therefore sorts from its own window's labels even when another window
 * changed the shared pair.
 */
#include "details/sort_state.h"

#include "platform/numfmt.h"

#include <QLabel>

GridSort Next_Header_Sort(GridSort current, int clicked, bool defaultAsc)
{
    // Example: from {3, ascending}, a click on 3 gives {3, descending}, while a click on 5 gives
    // {5, defaultAsc}.
    if (clicked == current.col)
        return {clicked, !current.asc};
    return {clicked, defaultAsc};
}

SortHolder::SortHolder(Kind kind, QLabel* colLabel, QLabel* ascLabel, const QString& trueText,
                       const QString& falseText, GridSort* classPair)
    : m_kind(kind), m_col(colLabel), m_asc(ascLabel), m_true(trueText), m_false(falseText), m_classPair(classPair)
{
}

SortHolder SortHolder::classLoaded(QLabel* lbl_ClNum, QLabel* lbl_SrtAsc, GridSort* classPair)
{
    return SortHolder(Kind::L, lbl_ClNum, lbl_SrtAsc, QStringLiteral("TRUE"), QStringLiteral("FALSE"), classPair);
}

SortHolder SortHolder::direct(QLabel* lbl_srtcol, QLabel* lbl_srtasc)
{
    return SortHolder(Kind::D, lbl_srtcol, lbl_srtasc, QStringLiteral("true"), QStringLiteral("false"), nullptr);
}

SortHolder SortHolder::classOnly(GridSort* classPair)
{
    return SortHolder(Kind::C, nullptr, nullptr, QString(), QString(), classPair);
}

GridSort SortHolder::labels() const
{
    // A column label that holds no number reads as -1, meaning unsorted. The direction is
    // ascending only when the label matches this holder's true text exactly.
    return {numfmt::strToIntDef(m_col->text(), -1), m_asc->text() == m_true};
}

GridSort SortHolder::state() const
{
    return m_kind == Kind::C ? *m_classPair : labels();
}

void SortHolder::setState(GridSort s)
{
    if (m_kind != Kind::D)
        *m_classPair = s;
    if (m_kind != Kind::C) {
        m_col->setText(QString::number(s.col));
        m_asc->setText(s.asc ? m_true : m_false);
    }
}

GridSort SortHolder::load()
{
    if (m_kind == Kind::L)
        *m_classPair = labels();
    return state();
}
