#include "export/ui/pdfwrite.h"

#include "export/pdf_card.h"

TfrPdfWrite* frPdfWrite = nullptr;

TfrPdfWrite::TfrPdfWrite(QWidget* owner) : ExportDialog(owner, exportFormat(ExportKind::Pdf), Out_ShutubaPdf) {}
