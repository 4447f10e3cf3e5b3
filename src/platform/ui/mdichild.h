#pragma once
// MDI child windows: the window number, the unique window name and the owner tree.
//
// A child joins the MDI client that the top window installed. Its opener is its owner: when a
// window closes, every window opened from it closes too, and one that refuses to close goes
// when its owner is destroyed.
//
// A child offers no maximise box unless its content follows its size (it sets the window flag
// Qt::WindowMaximizeButtonHint). One without it that the area maximises anyway, as the area does
// to the window it activates while another is maximised, is shown normal in its own frame:
// maximised, it would lose its frame and keep its content at normal size in the corner.
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

class QLabel;
class QMdiArea;

// Running window number of the MDI children; the top window resets it to 0 at start.
extern int gFrmIDCount;

class TMdiChild : public QMdiSubWindow {
    Q_OBJECT
public:
    // The MDI client of the top window; children created while none is set stay top-level
    // windows (as in tests without a top window).
    static void setMdiClient(QMdiArea* area);
    static QMdiArea* mdiClient();

    // owner: the window that opens this one, null or the top window for a menu command.
    // name: the window's name ("frRcSel"); when another child of the client already has it,
    // the window is named name + "_1", "_2" ... whichever is free first.
    TMdiChild(QWidget* owner, const QString& name);
    ~TMdiChild() override;

    // The window number (0 until numberWindow()).
    int Tag() const { return m_tag; }
    // Takes the next number: gFrmIDCount + 1, which becomes gFrmIDCount, the Tag and the text
    // of the hidden label lbl_frmID.
    void numberWindow();

    QWidget* ownerWindow() const { return m_owner; }
    // The windows opened from this one that still exist, oldest first.
    QList<TMdiChild*> ownedWindows() const;

protected:
    // Close query: false keeps the window open. The default agrees.
    virtual bool FormCloseQuery() { return true; }
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QString freeName(const QString& name) const;

    int m_tag = 0;
    QLabel* m_lblFrmID;
    QPointer<QWidget> m_owner;
    QList<QPointer<TMdiChild>> m_owned;
};
