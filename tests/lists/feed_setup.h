#pragma once
// A store set up from a generated feed as a user's first registration sets it up.
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"

#include <QDate>

// The setup of the feed in home/jvfeed/ into home/data/ from `start`, with home as the program
// folder (the setup writes its keys into its settings file); the program and data folders are set
// back afterwards, and the run state an earlier test left is cleared first. False when it failed.
inline bool setUpFeedStore(const QString& home, const QDate& start)
{
    const QString savedData = gDataDir, savedExe = gExeDir;
    gExeDir = home;
    gDataDir = home + QStringLiteral("data/");
    gErrDataSpec.clear();
    gDataGetCancel = false;
    makeRecordFolders(gDataDir);
    LocalJVLink jv(home);
    jv.JVInit(QString());
    RegistMemView view;
    view.startDate = start;
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataSetup();
    const bool ok = gErrDataSpec.isEmpty();
    gDataDir = savedData;
    gExeDir = savedExe;
    return ok;
}
