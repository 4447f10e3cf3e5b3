/*
 * Reads the rating settings from the settings file into the global rating variables, and sizes and
 * clears the result arrays of a window's set. Load_CompIdx_Set looks up each value by section and
 * name and gives it a fallback when the value is missing or out of range. Init_Race_Arrays chooses
 * the race-card set or the work set through raceArrays and resets it; only the race-card set also
 * gets its own past-run text arrays.
 */
#include "rating/compidx.h"

#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/numfmt.h"
#include "store/globals.h"
#include "store/ini_write.h"

#include <QFileInfo>

namespace {

bool isOn(const QString& v)
{
    // Only the exact text "1" turns a flag on; an empty value, "true" or " 1" leave it off.
    return v == u"1";
}

// A time-difference coefficient: outside 0.1 .. 2.0 (a missing or unreadable value is 0) gives 1.
float timeDiffCoefficient(const QString& v)
{
    const float f = static_cast<float>(numfmt::strToFloatDef(v, 0));
    // For example, "2.5" gives 1, "0.05" gives 1, an empty value reads as 0 and gives 1, and "1.2"
    // stays 1.2.
    return f < 0.1 || f > 2.0 ? 1.0f : f;
}

} // namespace

void Load_CompIdx_Set()
{
    // An unreadable file reads as an empty one, so every variable falls back as for a missing file.
    const IniFile ini(settingsFilePath());
    auto key = [&ini](const char* section, const char* name) {
        return ini.readString(QString::fromLatin1(section), QString::fromLatin1(name));
    };

    const QString chData = pathFromIni(key("CH_DATA", "file"));
    // The configured path is used only if it names an existing file; otherwise babadif.csv in
    // gFileDir is used.
    gChDataFile = QFileInfo(chData).isFile() ? chData : gFileDir + QStringLiteral("babadif.csv");
    gCmpChuIdx = isOn(key("BABA_DAT", "cmp_chu_idx"));
    gCmpChiIdx = isOn(key("BABA_DAT", "cmp_chi_idx"));
    // The default of -1 makes a missing or unreadable weight fall back to 1, while an explicit 0
    // is kept as 0.
    gCompWeight = static_cast<float>(numfmt::strToFloatDef(key("COMP_IDX", "weight"), -1));
    if (gCompWeight < 0)
        gCompWeight = 1.0f;
    // Unlike the other flags, distidx and dsthyo are on unless the value is exactly "0", so a
    // missing key turns them on.
    gDistIdx = key("COMP_IDX", "distidx") != u"0";
    gDstHyo = key("COMP_IDX", "dsthyo") != u"0";
    gKshAdd = isOn(key("COMP_IDX", "kshadd"));
    gBbdCmp = isOn(key("COMP_IDX", "bbdcmp"));
    gOddAdd = isOn(key("COMP_IDX", "oddadd"));
    gTaiAdd = isOn(key("COMP_IDX", "taiadd"));
    gBcdAdd = isOn(key("COMP_IDX", "bcdadd"));
    gChuDff = timeDiffCoefficient(key("COMP_IDX", "chudff"));
    gShoDff = timeDiffCoefficient(key("COMP_IDX", "shodff"));
    gChiDff = timeDiffCoefficient(key("COMP_IDX", "chidff"));
    gSmrNum = numfmt::strToIntDef(key("COMP_IDX", "smrnum"), 0);
    // A missing key reads as 0 and becomes 5, and so does 11.
    if (gSmrNum < 1 || gSmrNum > 10)
        gSmrNum = 5;
    gDtmAdd = isOn(key("COMP_IDX", "dtmadd"));
}

RaceArrays& raceArrays(const QString& WindowId)
{
    return WindowId == u"frmMain" ? gCardSet : gWorkSet;
}

void Init_Race_Arrays(const QString& WindowId, int RunnerCount)
{
    // A negative runner count gives empty arrays instead of a failed allocation.
    const qsizetype n = qMax(RunnerCount, 0);
    const QStringList texts(n);
    RaceArrays& a = raceArrays(WindowId);
    a.KettoNum = texts;
    a.Odds = texts;
    a.Ninki = texts;
    a.Interval = QList<int>(n, -1);
    a.Score = QList<int>(n, 0);
    for (QList<int>& key : a.Key)
        key = QList<int>(n, 0);
    a.BestIdx = QList<int>(n, 0);
    a.Cols = QList<QStringList>(kRaceCols, texts);
    // This compares addresses, so it holds only when the window id selected gCardSet.
    if (&a == &gCardSet) {
        gCardShinbaTxt = texts;
        for (QList<QStringList>* pastRuns : {&gCardKakoKey, &gCardKakoTxt1, &gCardKakoTxt2, &gCardKakoTxt3})
            *pastRuns = QList<QStringList>(kKakoSlots, texts);
    }
    // Resizing keeps any rows that are already there.
    gKakoIdx.resize(kKakoSlots);
}
