#pragma once
// The HTML export dialog.
#include "export/ui/export_dialog.h"

class TfrHtmWrite : public ExportDialog {
    Q_OBJECT
public:
    explicit TfrHtmWrite(QWidget* owner);
};

// The open HTML dialog, null otherwise.
extern TfrHtmWrite* frHtmWrite;
