#pragma once
// The race-row pop-up menu of the race search, the graded race list and the WIN5 list: play the
// race video of the row, or open its race card in pop-up mode. Each window has its own menu; the
// key under the menu is the process-wide gOpnPopKey and its four parts.
#include <QObject>
#include <QPoint>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// The label of the two items: date + "." + racecourse name + race number + "R" + "." + race name.
QString Race_Popup_Label(const QString& Date, const QString& JyoName, const QString& RaceNum, const QString& RaceName);

class TRacePopup : public QObject {
    Q_OBJECT
public:
    // The menu PopupMenu1 with pmnPlayVTR and pmnOpnShu, owned by the window.
    explicit TRacePopup(QWidget* window);

    QMenu* PopupMenu1 = nullptr;
    QAction* pmnPlayVTR = nullptr;
    QAction* pmnOpnShu = nullptr;

    // Readies the menu for a right-clicked race: gOpnPopKey and its parts, the captions, the
    // video item by the video setting and JV-Link's answer, the card item (with shuNeedsJyo only
    // for a racecourse code above 0). False, and nothing but gOpnPopKey changes, for an empty key.
    bool prepare(const QString& key, const QString& label, bool shuNeedsJyo);
    // prepare, then the menu at a global point.
    void popupFor(const QString& key, const QString& label, bool shuNeedsJyo, const QPoint& globalPos);

    void pmnPlayVTRClick();
    void pmnOpnShuClick();

private:
    QWidget* m_window;
};
