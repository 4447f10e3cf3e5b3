#pragma once
// Finds the controls of a window that leave the room their parent gives them, and the texts a
// window paints wider than the place they are painted in: the captions of its labels, buttons,
// check boxes, radio buttons, tabs and group boxes, the texts of its edit fields and combo boxes,
// the cells of the first rows of its grids, and the headings and first rows of its views with
// columns. A text counts as cut when a run of its glyphs reaches past the visible part of its
// control (the control's rectangle inside every parent up to the window, less what controls
// stacked above it cover) or of its cell: across, or for a control's text also above or below. A
// grid without a horizontal scroll bar must show its columns in its width; one with is scrolled to
// show each column. A view with columns must show each whole without scrolling.
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

struct TextOverflow {
    QString control; // object path below the window ("pgcList/stgShuRRes"), unnamed controls by class
    int col = -1;    // the column of a grid or view; -1 for any other control
    QString text;
    int need = 0; // pixels the text spans
    int room = 0; // pixels it may use
    bool tall = false; // need and room are heights: the text is cut at its top or bottom

    // What a list of accepted clippings names: the control, and the column of a grid, never the
    // text, which changes with the data.
    QString place() const;
};

// A visible control whose rectangle the room its parent gives it does not hold whole (both in the
// parent's coordinates), so that the frame of its parent or window cuts it: the room is the
// parent's contents, a group box's the inside of its frame. What a scroll area scrolls is left out.
struct ControlOutside {
    QString control;
    QRect rect;
    QRect room;
};

struct WindowFindings {
    QList<TextOverflow> overflows;
    QList<ControlOutside> outside;
};

// What the window shows, then every tab page in turn (each page control shows each of its enabled
// pages once, then the page it showed before), without repeats. Hidden controls are left out.
WindowFindings sweepWindow(QWidget* window, int gridRows = 30);
