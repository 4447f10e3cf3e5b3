/*
 * Registers one opener with TfrTop for each browse window's class name. Each opener creates the
 * window with the top window as owner, stores it in that window's global pointer and then shows
 * it. Because the global is set before show, it already points at the new window while show runs.
 * Opening a name again replaces the global with the newer window; a destructor such as TfrWFList's
 * clears the global only when it still points at itself.
 */
#include "lists/lists_windows.h"

#include "app/frtop.h"
#include "lists/frcholist.h"
#include "lists/frgrclist.h"
#include "lists/frhclist.h"
#include "lists/frmvlist.h"
#include "lists/frorglist.h"
#include "lists/frrcesch.h"
#include "lists/frreclist.h"
#include "lists/frsales.h"
#include "lists/frsblist.h"
#include "lists/frskdsch.h"
#include "lists/frumasch.h"
#include "lists/frwflist.h"

// Every lambda ignores any window already held in its global, creating a new one and overwriting
// the pointer. These names are the keys under which TfrTop finds the openers.
void registerListWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrChoList"), [](TfrTop& top) {
        frChoList = new TfrChoList(&top);
        frChoList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrGrcList"), [](TfrTop& top) {
        frGrcList = new TfrGrcList(&top);
        frGrcList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrWFList"), [](TfrTop& top) {
        frWFList = new TfrWFList(&top);
        frWFList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrHcList"), [](TfrTop& top) {
        frHcList = new TfrHcList(&top);
        frHcList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrWcList"), [](TfrTop& top) {
        frWcList = new TfrWcList(&top);
        frWcList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrMvList"), [](TfrTop& top) {
        frMvList = new TfrMvList(&top);
        frMvList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrRecList"), [](TfrTop& top) {
        frRecList = new TfrRecList(&top);
        frRecList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrRceSch"), [](TfrTop& top) {
        frRceSch = new TfrRceSch(&top);
        frRceSch->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrSbList"), [](TfrTop& top) {
        frSbList = new TfrSbList(&top);
        frSbList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrBrList"), [](TfrTop& top) {
        frBrList = new TfrBrList(&top);
        frBrList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrBnList"), [](TfrTop& top) {
        frBnList = new TfrBnList(&top);
        frBnList->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrSkdSch"), [](TfrTop& top) {
        frSkdSch = new TfrSkdSch(&top);
        frSkdSch->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrUmaSch"), [](TfrTop& top) {
        frUmaSch = new TfrUmaSch(&top);
        frUmaSch->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrSales"), [](TfrTop& top) {
        frSales = new TfrSales(&top);
        frSales->show();
    });
}
