/*
 * Installs the local settings dialog, then registers the windows of each part of the program, all
 * in one call that the entry and whole-program tests share.
 */
#include "main/program_windows.h"

#include "app/app_dclr.h"
#include "details/details_windows.h"
#include "export/ui/export_windows.h"
#include "lists/lists_windows.h"
#include "platform/ui/jvlink_settings_dialog.h"
#include "racecard/racecard_windows.h"
#include "rating/ui/rating_windows.h"

void registerProgramWindows()
{
    installLocalJVLinkSettingsDialog();
    registerAppWindows();
    registerExportWindows();
    registerRatingWindows();
    registerRaceCardWindows();
    registerDetailWindows();
    registerListWindows();
}
