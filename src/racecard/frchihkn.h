#pragma once
// The local names editor: the stored and the supplementary jockeys and trainers on two coloured
// tabs, with search, add, delete and edit of the supplementary names.
#include "racecard/chihkn.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class TPageControl;
class TTabSheet;

class TfrChiHkn : public QDialog {
    Q_OBJECT
public:
    explicit TfrChiHkn(QWidget* owner);
    ~TfrChiHkn() override;

    // The controls of one tab sheet.
    struct Sheet {
        TTabSheet* sheet = nullptr;
        StringGrid* grid = nullptr;
        QLineEdit* edtName = nullptr;
        QPushButton* btnSch = nullptr;
        QLineEdit* edtKana = nullptr;
        QLineEdit* edtRyaku = nullptr;
        QLineEdit* edtZoku = nullptr;
        QPushButton* btnAdd = nullptr;
        QPushButton* btnDel = nullptr;
        QPushButton* btnEdt = nullptr;
        QLabel* lblMsg = nullptr;
        std::unique_ptr<HknSheet> model;
    };

    TPageControl* pgcChList;
    Sheet ks; // tbsKishu, stgKishuList, edtKsName, btnKsSch ... lbl_KsMsg
    Sheet ch; // tbsChokyo, stgChokyoList, edtChName, btnChSch ... lbl_ChMsg
    QPushButton* btnClose;

    void btnSchClick(Sheet& s);
    void btnAddClick(Sheet& s);
    void btnDelClick(Sheet& s);
    void btnEdtClick(Sheet& s);
    void stgListDblClick(Sheet& s);

private:
    void makeSheet(Sheet& s, ChiKind kind, const QString& caption, const char* const names[]);
    void dspSheet(Sheet& s, const QString& message);
    void setEditMode(Sheet& s, bool on);
};

// Opens the editor modally over the top window and releases it afterwards.
void Opn_ChiHkn(QWidget* owner);
