#pragma once
// The trainer list: the jockey list's twin over the trainer masters, opened from the top
// window's menu. A double-click on a name opens the trainer window without a look-up.
#include "details/person_list_form.h"

class TfrChoList : public TPersonListForm {
    Q_OBJECT
public:
    explicit TfrChoList(QWidget* owner);
    ~TfrChoList() override;
};

// The trainer list created last; null once it is gone.
extern TfrChoList* frChoList;
