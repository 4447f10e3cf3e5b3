#pragma once
// The sort state of a browse grid (sorted column and direction) and where a window keeps it:
// hidden labels of the window, so that two open windows of one class sort apart.
#include <QString>

class QLabel;

struct GridSort {
    int col = -1; // -1: not sorted
    bool asc = true;
    bool operator==(const GridSort&) const = default;
};

// The state after a double-click on the header of `clicked`: the sorted column flips its
// direction; another column becomes the sorted one with its default direction.
GridSort Next_Header_Sort(GridSort current, int clicked, bool defaultAsc);

// Where a window keeps its sort state:
// - L: the labels lbl_ClNum and lbl_SrtAsc ("TRUE"/"FALSE"); the class keeps a working pair that
//   is loaded from the labels before each header sort and stored back afterwards;
// - D: lbl_ClNum/lbl_SrtAsc ("TRUE"/"FALSE") or lbl_srtcol/lbl_srtasc ("true"/"false"), read and
//   written directly;
// - C: the pair only, no labels.
class SortHolder {
public:
    enum class Kind { L, D, C };

    // L and D: the column label (decimal text; a text that is no number means no column) and the
    // direction label with its two texts. L and C: the pair (for L the class's working pair,
    // which outlives the window).
    SortHolder(Kind kind, QLabel* colLabel, QLabel* ascLabel, const QString& trueText, const QString& falseText,
               GridSort* classPair);
    // L with lbl_ClNum/lbl_SrtAsc; D with lbl_srtcol/lbl_srtasc; C.
    static SortHolder classLoaded(QLabel* lbl_ClNum, QLabel* lbl_SrtAsc, GridSort* classPair);
    static SortHolder direct(QLabel* lbl_srtcol, QLabel* lbl_srtasc);
    static SortHolder classOnly(GridSort* classPair);

    Kind kind() const { return m_kind; }
    // The state the window shows: its labels (L, D) or the class pair (C).
    GridSort state() const;
    void setState(GridSort s);
    // One header sort of `clicked`: the new state, already kept. `sort` orders the grid's rows
    // by that state between the load and the store (nothing is sorted when it is empty).
    template <class SortFn>
    GridSort headerSort(int clicked, bool defaultAsc, SortFn&& sort)
    {
        const GridSort next = Next_Header_Sort(load(), clicked, defaultAsc);
        sort(next);
        setState(next);
        return next;
    }

private:
    GridSort labels() const;
    // The state a sort starts from; L first copies the labels into the class pair.
    GridSort load();

    Kind m_kind;
    QLabel* m_col;
    QLabel* m_asc;
    QString m_true;
    QString m_false;
    GridSort* m_classPair;
};
