#pragma once
// The entrant editor: a modal dialog of the local graded race entry that sets the weight carried,
// the jockey and the trainer of one entrant, written straight back into the entry grid, and steps
// to the previous or next entrant.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StringGrid;

// Hand-over of the entry window, set before it opens the editor: its entrant grid, its
// selected-row label, the row edited and that row's trimmed cells 0, 1, 3, 5, 6, 7, 8. The editor
// empties them when it closes.
extern QPointer<StringGrid> gChjGrid;
extern QPointer<QLabel> gChjIdxLabel;
extern int gChjRow;
extern QString gChjUmaban;
extern QString gChjBamei;
extern QString gChjFutan;
extern QString gChjKisyuName;
extern QString gChjKisyuCode;
extern QString gChjChokyosiName;
extern QString gChjChokyosiCode;

class TfrChjEdt : public QDialog {
    Q_OBJECT
public:
    explicit TfrChjEdt(QWidget* owner);

    QLabel* lblUban;
    QLabel* lblUname;
    QLabel* lblWgt;
    QComboBox* cboWgt;
    QPushButton* btnWgtUpd;
    QLabel* stxtKishu;
    QLabel* lblKshCd;
    QLineEdit* edtKshSch;
    QListWidget* lstKishu;
    QLabel* stxtUpKishu;
    QLabel* lblUpKshCd;
    QLineEdit* edtUpKishu;
    QPushButton* btnKshUpd;
    QLabel* stxtChokyo;
    QLabel* lblChoCd;
    QLineEdit* edtChoSch;
    QListWidget* lstChokyo;
    QLabel* stxtUpChokyo;
    QLabel* lblUpChoCd;
    QLineEdit* edtUpChokyo;
    QPushButton* btnChoUpd;
    QPushButton* btnUpw;
    QPushButton* btnDnw;
    QPushButton* btnClose;

    void lstKishuClick();
    void lstChokyoClick();
    void btnKshUpdClick();
    void btnChoUpdClick();
    void btnWgtUpdClick();
    void btnUpwClick();
    void btnDnwClick();
    void edtKshSchChange();
    void edtChoSchChange();

    // The list lines as Shift-JIS bytes, in the lists' order.
    const QList<QByteArray>& kishuLines() const { return m_kishu.lines; }
    const QList<QByteArray>& chokyoLines() const { return m_chokyo.lines; }

protected:
    void done(int r) override;

private:
    // One of the two halves (jockey, trainer) of the dialog.
    struct Person {
        QListWidget* list;
        QLineEdit* search;
        QLabel* chosen;
        QLabel* chosenCode;
        QLineEdit* typed;
        QLabel* current;
        QLabel* currentCode;
        int nameCol;
        QString* name;
        QString* code;
        QList<QByteArray> lines;
    };
    void FormCreate();
    void Set_List(Person& p, int kind, QStringList& unreadable);
    void listClick(Person& p);
    void schChange(Person& p);
    void updClick(Person& p);
    void Dsp_Entrant();
    void stepTo(int row);

    Person m_kishu;
    Person m_chokyo;
    bool m_ready = false;
};

// Creates the editor with owner, shows it modally and releases it.
void Opn_ChjEdt(QWidget* owner);
