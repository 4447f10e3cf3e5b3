#include "export/ui/export_windows.h"

#include "app/frtop.h"
#include "export/ui/csvwrite.h"

void registerExportWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrCsvWrite"), [](TfrTop& top) {
        TfrCsvWrite dlg(&top);
        frCsvWrite = &dlg;
        struct Release {
            ~Release() { frCsvWrite = nullptr; }
        } release;
        dlg.exec();
    });
}
