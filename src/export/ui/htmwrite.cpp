#include "export/ui/htmwrite.h"

#include "export/htm_card.h"

TfrHtmWrite* frHtmWrite = nullptr;

TfrHtmWrite::TfrHtmWrite(QWidget* owner) : ExportDialog(owner, exportFormat(ExportKind::Htm), Out_ShutubaHtm) {}
