/*
 * Builds the trainer list as a person list of the Chokyosi kind, and clears the global pointer
 * when that list is destroyed.
 */
#include "lists/frcholist.h"

TfrChoList* frChoList = nullptr;

TfrChoList::TfrChoList(QWidget* owner) : TPersonListForm(owner, PersonListKind::Chokyosi, QStringLiteral("frChoList"))
{
    setWindowTitle(QStringLiteral("調教師一覧"));
    FormCreate();
}

TfrChoList::~TfrChoList()
{
    if (frChoList == this)
        frChoList = nullptr;
}
