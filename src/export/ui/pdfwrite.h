#pragma once
// The PDF export dialog.
#include "export/ui/export_dialog.h"

class TfrPdfWrite : public ExportDialog {
    Q_OBJECT
public:
    explicit TfrPdfWrite(QWidget* owner);
};

// The open PDF dialog, null otherwise.
extern TfrPdfWrite* frPdfWrite;
