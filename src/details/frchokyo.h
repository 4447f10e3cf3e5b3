#pragma once
// The trainer window: the jockey window's twin over the trainer masters, with a third tab: the
// condition table, the list of the trainer's horses and the runs of his horses. Openers write
// gOpnChokyosiCode and gOpnChokyosiName and open it by its class name "TfrChokyo".
#include "details/person_form.h"

class TRcListTab;
class TUmaListPanel;

// Unit-wide state of the trainer windows: the ride list's row count, the one stop flag of both
// scans and whether Escape may close a window (0 while either scan runs). A scan locks every other
// window, so no second trainer window touches them meanwhile.
extern int gChRcCount;
extern char gChCancel;
extern char gChCanClose;

class TfrChokyo : public TPersonForm {
    Q_OBJECT
public:
    explicit TfrChokyo(QWidget* owner);
    ~TfrChokyo() override;

    QLabel*& lbl_Chnum = lbl_code;
    QLabel*& lbl_CNam = lbl_name;
    QLabel*& lbl_Cname = lbl_Name;
    TTabSheet* TabSheet2 = nullptr;
    TTabSheet* TabSheet3 = nullptr;
    TUmaListPanel* umaList = nullptr;
    TRcListTab* rcList = nullptr;

protected:
    PersonProfile fillProfile(const QByteArray& line, const QString& name) const override;
    void afterMenu() override;
};

// The trainer window created last; null once it is gone.
extern TfrChokyo* frChokyo;
