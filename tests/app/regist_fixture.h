#pragma once
// Registration tests: a program folder with a settings file and an empty store in a temporary
// folder, a scripted JV-Link, the runs on an in-memory view, and JV-Data records made by code.
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "jv_records.h"
#include "platform/inifile.h"
#include "store/glb_dclr.h"
#include "support/qstring_util.h"
#include "support/scripted_jvlink.h"
#include "support/temp_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// The in-memory view with a hook on every pump: the moment a user could press a button.
class TestView : public RegistMemView {
public:
    void pump() override
    {
        RegistMemView::pump();
        if (onPump)
            onPump();
    }
    std::function<void()> onPump;
};

class RegistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gExeDir = tmp.path();
        gDataDir = tmp.path() + QStringLiteral("data/");
        makeRecordFolders(gDataDir);
        storeprogress::anchor(QString());
        gErrDataSpec.clear();
        gDataGetCancel = false;
        gReadFileTotal = 0;
        gDownloadCnt = 0;
        gNewSetStart.clear();
        gNewLastTime.clear();
        gFinRaceKeys.clear();
        gJVStatusErrCnt = 0;
        view.startDate = QDate(2024, 1, 6);
        view.setBar(RegBar::FileCnt, 0, 10);
    }

    static QString key(const char* name) { return umadb::read(QString::fromLatin1(name)); }
    static void setKey(const char* name, const QString& value) { umadb::write(QString::fromLatin1(name), value); }
    // A key of gDataDir's record written on the disk as it is, as no run writes one (the record's
    // newest stamp left as it is).
    static void writeRecordKey(const char* name, const QString& value)
    {
        IniFile record(storeprogress::recordPath(gDataDir));
        record.writeString(QStringLiteral("UMA_DB"), QString::fromLatin1(name), value);
        ASSERT_TRUE(record.save()) << record.errorString().toStdString();
    }
    // No key of the settings nor of gDataDir's record.
    static void clearKeys()
    {
        QFile::remove(settingsFilePath());
        QFile::remove(storeprogress::recordPath(gDataDir));
    }
    // The text of gDataDir's record of progress, as on the disk.
    static QString recordText()
    {
        QFile f(storeprogress::recordPath(gDataDir));
        return f.open(QIODevice::ReadOnly) ? cp932::decode(f.readAll()) : QString();
    }
    QStringList log(RegTab tab = RegTab::Normal) const { return view.log(tab); }
    int calls(const QString& prefix) const
    {
        int n = 0;
        for (const QString& c : jv.calls)
            n += c.startsWith(prefix);
        return n;
    }
    QStringList messageTexts() const
    {
        QStringList out;
        for (const RegistMemView::Message& m : view.messages)
            out << m.text;
        return out;
    }

    TempDir tmp;
    ScriptedJVLink jv;
    TestView view;
    RegistRuns runs{jv, view};
};
