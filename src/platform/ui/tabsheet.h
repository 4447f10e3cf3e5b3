#pragma once
// Tab sheets with a colour of their own, and page controls that draw their tabs themselves.
// Colours are Windows colour values ($00BBGGRR).
#include <QTabWidget>
#include <QWidget>

#include <functional>

class QPainter;

// The system colour of button faces: marks a sheet without a colour of its own.
inline constexpr quint32 clBtnFace = 0xFF00000F;

// The selected tab and the page bodies; the tabs that are not selected.
extern quint32 gTabColor;
extern quint32 gTabColorOff;

// A page of a page control. With a Color other than clBtnFace it paints its background in that
// colour; otherwise it looks like a plain page.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    quint32 Color() const { return FColor; }
    // Stores the colour and repaints the sheet; the colour it already has changes nothing.
    void setColor(quint32 Value);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    quint32 FColor = clBtnFace;
};

class TPageControl;

// The draw-tab event: paints the tab at TabIndex into Rect; Active is true for the selected tab.
using TDrawTabEvent =
    std::function<void(TPageControl* Control, int TabIndex, const QRect& Rect, bool Active, QPainter& Canvas)>;

// A page control. While OnDrawTab is set, every tab is painted by it instead of the style.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    void setOnDrawTab(TDrawTabEvent handler);
    const TDrawTabEvent& OnDrawTab() const { return m_onDrawTab; }

private:
    TDrawTabEvent m_onDrawTab;
};

// The draw-tab rule of the coloured page controls: the tab filled with gTabColor when active,
// else gTabColorOff, its caption centred on one line in the window-text colour (an "&" underlines
// the access key), no frame.
void Draw_ColorTab(TPageControl* Control, int TabIndex, const QRect& Rect, bool Active, QPainter& Canvas);
