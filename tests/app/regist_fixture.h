#pragma once
// Registration tests: a program folder with a settings file and an empty store in a temporary
// folder, a scripted JV-Link, the runs on an in-memory view, and JV-Data records made by code.
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "platform/cp932.h"
#include "store/glb_dclr.h"
#include "support/scripted_jvlink.h"
#include "support/temp_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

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

using FieldValues = std::initializer_list<std::pair<const char*, QByteArray>>;

// A record of the layout dated `date` (yyyymmdd): every key field the layout has is filled with
// a plausible value, then `values` are put over them.
inline QByteArray jvRecord(const Layout& l, const QByteArray& date, FieldValues values = {})
{
    RecordBuilder b(l);
    auto put = [&](const char* name, const QByteArray& v) {
        const Field f = l.field(QString::fromLatin1(name));
        if (f.valid())
            b.set(QString::fromLatin1(name), v.left(f.width));
    };
    const FieldValues defaults = {
        {"DataKubun", "1"},          {"MakeDate", "20240101"},     {"Year", date.left(4)},
        {"MonthDay", date.mid(4, 4)}, {"JyoCD", "05"},              {"Kaiji", "01"},
        {"Nichiji", "01"},           {"RaceNum", "11"},            {"Umaban", "03"},
        {"KettoNum", "2019105678"},  {"HansyokuNum", "1234567890"}, {"HansyokuNum1", "1111111111"},
        {"HansyokuNum2", "2222222222"}, {"KisyuCode", "01234"},    {"ChokyosiCode", "05678"},
        {"BreederCode", "00012345"}, {"BanusiCode", "123456"},     {"SaleCode", "000001"},
        {"ChokyoDate", date},        {"ChokyoTime", "0930"},       {"FromDate", date},
        {"Bamei", cp932::encode(QStringLiteral("テストホース"))},
        {"KisyuName", cp932::encode(QStringLiteral("騎手一郎"))},
        {"ChokyosiName", cp932::encode(QStringLiteral("調教師二郎"))},
        {"BreederName", cp932::encode(QStringLiteral("生産牧場"))},
        {"BanusiName", cp932::encode(QStringLiteral("馬主三郎"))},
    };
    for (const auto& [name, v] : defaults)
        put(name, v);
    for (const auto& [name, v] : values)
        b.set(QString::fromLatin1(name), v);
    return b.bytes();
}

inline QByteArray raRecord(const QByteArray& date, const QByteArray& kubun = "7", const QByteArray& race = "11")
{
    return jvRecord(RA_Layout(), date, {{"DataKubun", kubun}, {"RaceNum", race}});
}

class RegistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gExeDir = tmp.path();
        gDataDir = tmp.path() + QStringLiteral("data/");
        makeRecordFolders(gDataDir);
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
    static QString iniText()
    {
        QFile f(settingsFilePath());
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
