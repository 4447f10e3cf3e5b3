#pragma once
// Chief header of the export dialogs.
#include "export/ui/csvwrite.h"
#include "export/ui/export_dialog.h"
#include "export/ui/export_windows.h"
#include "export/ui/htmwrite.h"
#include "export/ui/pdfwrite.h"
