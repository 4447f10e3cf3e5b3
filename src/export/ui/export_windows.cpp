#include "export/ui/export_windows.h"

#include "app/frtop.h"
#include "export/ui/csvwrite.h"
#include "export/ui/htmwrite.h"
#include "export/ui/pdfwrite.h"

namespace {

// Opens the dialog modally with the top window as owner; its form variable holds it meanwhile.
template <class Dialog>
void registerModal(const char* className, Dialog*& form)
{
    TfrTop::setWindowOpener(QString::fromLatin1(className), [&form](TfrTop& top) {
        Dialog dlg(&top);
        form = &dlg;
        struct Release {
            Dialog*& form;
            ~Release() { form = nullptr; }
        } release{form};
        dlg.exec();
    });
}

} // namespace

void registerExportWindows()
{
    registerModal("TfrCsvWrite", frCsvWrite);
    registerModal("TfrHtmWrite", frHtmWrite);
    registerModal("TfrPdfWrite", frPdfWrite);
}
