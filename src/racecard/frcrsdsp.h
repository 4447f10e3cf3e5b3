#pragma once
// The course map window: the data service's picture and explanation of one course, opened from a
// race card, which owns it. It reads gCrsDspKey and the opener's position while it is created and
// fetches its picture and text once.
#include "platform/ui/mdichild.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrCrsDsp : public TMdiChild {
    Q_OBJECT
public:
    explicit TfrCrsDsp(QWidget* owner);
    ~TfrCrsDsp() override;

    QLabel* imgCrs = nullptr;
    QPlainTextEdit* memExp = nullptr;
    QPushButton* btnClose = nullptr;

    void FormActivate();
    void btnCloseClick();

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
};

// The course map window created last; null when it closed.
extern TfrCrsDsp* frCrsDsp;
