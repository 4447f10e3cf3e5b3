#pragma once
// The CSV export dialog.
#include "export/ui/export_dialog.h"

class TfrCsvWrite : public ExportDialog {
    Q_OBJECT
public:
    explicit TfrCsvWrite(QWidget* owner);
};

// The open CSV dialog, null otherwise.
extern TfrCsvWrite* frCsvWrite;
