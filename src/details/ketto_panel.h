#pragma once
// The 30 pedigree boxes of the horse and breeding-horse windows: panels pne01 .. pne30 with their
// name, English name, birth year, coat colour, birthplace and hidden number labels, laid out in
// four columns. A double-click on a panel or on one of its labels calls the window's handler with
// the box number.
#include "details/ketto.h"

#include <QFrame>

#include <functional>

class QLabel;

class TKettoPanel : public QFrame {
    Q_OBJECT
public:
    TKettoPanel(QWidget* parent, int k);
    int box() const { return m_k; }
    std::function<void(int k)> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int m_k;
};

struct KettoPanels {
    std::array<TKettoPanel*, kKettoBoxes + 1> pne{};
    std::array<QLabel*, kKettoBoxes + 1> nm{}, en{}, byr{}, iro{}, san{}, ktn{};

    // Builds the panels on a tab sheet; handler is called with the box number on a double-click.
    void build(QWidget* sheet, const std::function<void(int k)>& handler);
    // Shows the boxes: colours, texts of each generation, numbers; names of navy boxes in navy
    // bold, the others in the design font.
    void show(const KettoBoxes& boxes);
};
