#pragma once
// The user-mark dialog: the user's own prediction mark for one runner of a race card, put into
// every grid of the card that shows the runner and, on a plain race card, into the runner's
// stored line. It reads the gUsy* hand-over (racecard_dclr.h) while it is created.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TfrUserYoso : public QDialog {
    Q_OBJECT
public:
    explicit TfrUserYoso(QWidget* owner);

    QLabel* lbl_Unum = nullptr;
    QLabel* lbl_Uname = nullptr;
    QRadioButton* rbtn[10] = {}; // rbtn01 .. rbtn09 at 1 .. 9
    QLabel* Label[10] = {};      // Label1 .. Label9 at 1 .. 9
    QPushButton* btnEntry = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lbltoku = nullptr;

    void btnEntryClick();
    void btnCancelClick();

private:
    void FormCreate();
    // Writes the mark code into the runner's stored line; where the store did not take it (an
    // I/O error, the file or the runner's line not there) an error box says why and it gives
    // false.
    bool Upd_SE_UserYoso(const QString& Code);

    QString m_own;
};

// The dialog created last; null outside its modal run.
extern TfrUserYoso* frUserYoso;

// Registers "TfrUserYoso" with the top window's openers: created with the opener as owner, shown
// modally and released, also when its run ends by an exception.
void registerUserYosoWindow();
