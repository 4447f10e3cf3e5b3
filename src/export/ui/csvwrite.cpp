/*
 * Ties the CSV export dialog to its format and the writer Out_ShutubaCsv.
 */
#include "export/ui/csvwrite.h"

#include "export/csv_card.h"

TfrCsvWrite* frCsvWrite = nullptr;

TfrCsvWrite::TfrCsvWrite(QWidget* owner) : ExportDialog(owner, exportFormat(ExportKind::Csv), Out_ShutubaCsv) {}
