/*
 * Fills the top window's table of openers, one entry per detail class name. Each opener creates
 * the window, stores it in that class's global pointer, which therefore always names the newest
 * window of the class, and shows it. Every class but the jockey list takes the opener it is handed
 * as owner.
 */
#include "details/details_windows.h"

#include "app/frtop.h"
#include "details/frchokyo.h"
#include "details/frkishu.h"
#include "details/frorgdata.h"
#include "details/frsbdata.h"
#include "details/fruma.h"
#include "details/person_list_form.h"

void registerDetailWindows()
{
    // The global is assigned before show(), so the pointer is already set while the window is
    // being shown.
    TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), [](TfrTop&, QWidget* owner) {
        frUmaRes = new TfrUmaRes(owner);
        frUmaRes->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrSbData"), [](TfrTop&, QWidget* owner) {
        frSbData = new TfrSbData(owner);
        frSbData->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrKishu"), [](TfrTop&, QWidget* owner) {
        frKishu = new TfrKishu(owner);
        frKishu->show();
    });
    // The jockey list belongs to the top window, whatever opened it.
    TfrTop::setWindowOpener(QStringLiteral("TfrKshList"), [](TfrTop& top) {
        frKshList = new TfrKshList(&top);
        frKshList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrChokyo"), [](TfrTop&, QWidget* owner) {
        frChokyo = new TfrChokyo(owner);
        frChokyo->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrBrData"), [](TfrTop&, QWidget* owner) {
        frBrData = new TfrBrData(owner);
        frBrData->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrBnData"), [](TfrTop&, QWidget* owner) {
        frBnData = new TfrBnData(owner);
        frBnData->show();
    });
}
