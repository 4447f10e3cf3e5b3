#pragma once
// The jockey window: one jockey's master record with his finishing counts, latest graded wins,
// the condition table of a chosen period and the ride list. Openers write gOpnKisyuCode and
// gOpnKisyuName and open it by its class name "TfrKishu"; it reads the store once while it is
// created, the ride list on request.
#include "details/person_form.h"

class TRcListTab;

// Unit-wide state of the jockey windows: the ride list's row count, its cancel flag, and whether
// Escape may close a window (0 while a scan runs).
extern int gKsRcCount;
extern char gKsRcCancel;
extern char gKsCanClose;

class TfrKishu : public TPersonForm {
    Q_OBJECT
public:
    // Creates the window with its opener as owner and builds it (FormCreate).
    explicit TfrKishu(QWidget* owner);
    ~TfrKishu() override;

    QLabel*& lbl_ksnum = lbl_code;
    QLabel*& lbl_knam = lbl_name;
    QLabel*& lbl_Kname = lbl_Name;
    TTabSheet* TabSheet2 = nullptr;
    TRcListTab* rcList = nullptr;

protected:
    PersonProfile fillProfile(const QByteArray& line, const QString& name) const override;
    void afterMenu() override;
};

// The jockey window created last; null once it is gone.
extern TfrKishu* frKishu;
