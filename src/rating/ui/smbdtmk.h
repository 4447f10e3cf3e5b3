#pragma once
// The newcomer support data dialog: builds the support files of a range of years.
#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrSmbDtMk : public QDialog {
    Q_OBJECT
public:
    // Places itself below and right of its owner (the top window) and fills the year lists; a
    // missing data folder is reported in a box and leaves them empty.
    explicit TfrSmbDtMk(QWidget* owner);

    // Fills both year lists with the years of the race folder.
    void Add_Year_Items();
    // Builds the chosen years, the first to the last, and reports how it ended.
    void Button1Click();
    void btnCancelClick();
    void btnCloseClick();

    QProgressBar* ProgressBar0; // years done
    QProgressBar* ProgressBar1; // files of the current year done
    QLabel* StaticText1;        // the file being read
    QComboBox* cboFrYear;
    QComboBox* cboToYear;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* btnCancel;
    QPushButton* btnClose;

public slots:
    // Escape closes the dialog only while it is idle.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void setBuilding(bool on);

    bool m_building = false;
};

// The open dialog, null otherwise.
extern TfrSmbDtMk* frSmbDtMk;
