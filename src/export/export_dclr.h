#pragma once
// Chief header of the race card exports and the PDF writer (no widgets).
#include "export/csv_card.h"
#include "export/export_file.h"
#include "export/export_job.h"
#include "export/export_settings.h"
#include "export/pdf/kilnpage.h"
#include "export/pdf/kpfonts.h"
#include "export/pdf/pdfcontents.h"
#include "export/pdf/pdferror.h"
#include "export/racecard_view.h"
