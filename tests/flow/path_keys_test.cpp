// Every folder and file path the program keeps in the settings file reads back whole at the next
// start, whatever its letters.
#include "program_fixture.h"

#include "app/froption.h"
#include "export/export_settings.h"
#include "platform/ui/filechoice.h"
#include "racecard/frchdtwd.h"
#include "racecard/frchigrd.h"
#include "rating/compidx.h"
#include "rating/globals.h"
#include "rating/ui/shk_csv.h"

#include <QDir>

#include <functional>

namespace {

TEST_F(ProgramFlow, EveryPathKeyKeepsAPathOfAnyLetters)
{
    writeIni({"[UMA_DB]", "nfmdt_cv=1"});
    ASSERT_TRUE(start());
    const QString dir = home.path() + u8("出力〜é😀/");
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(writeFileBytes(dir + u8("babadif.csv"), "x"));

    struct Key {
        const char* name;
        std::function<void()> choose; // as the program stores the path
        std::function<QString()> read; // as the program takes it from the file
        QString want;
    };
    const ExportFormat& csv = exportFormat(ExportKind::Csv);
    const Key keys[] = {
        {"FILE_OUT/csv_dir, csv_sfile", [&] { ASSERT_TRUE(Wrt_Export_Keys(csv, dir + u8("card.csv"))); },
         [&] {
             const SaveStart s = exportSaveStart(csv, u8("other.csv"));
             return s.folder + u'/' + s.fileName;
         },
         dir + u8("card.csv")},
        {"FILE_OUT/shu_dir, shu_sfile", [&] { ASSERT_TRUE(Wrt_ShuOut_Ini(dir + u8("shu.csv"))); },
         [&] {
             const ShkSaveStart s = shkSaveStart(u8("other.csv"));
             return s.folder + s.fileName;
         },
         dir + u8("shu.csv")},
        {"CH_DATA/file",
         [&] {
             TfrOption w(nullptr);
             ASSERT_TRUE(w.FormCreate());
             FileChoiceInterceptor choice(dir + u8("babadif.csv"));
             w.btnRefClick();
         },
         [&] {
             Load_CompIdx_Set();
             EXPECT_EQ(Baba_Target(), gChDataFile);
             return gChDataFile;
         },
         dir + u8("babadif.csv")},
        {"RACE_FILE/dir, sfile",
         [&] {
             FileChoiceInterceptor choice(dir + u8("race.rfl"));
             (new TfrChiGrd(top.get()))->btnSaveClick(); // the top window owns it
         },
         [&] {
             FileChoiceInterceptor choice; // cancelled: where the save dialog starts is all
             (new TfrChiGrd(top.get()))->btnSaveClick();
             return choice.shown().value(0).directory + choice.shown().value(0).selectFile;
         },
         dir + u8("race.rfl")},
        // A value an older version wrote (〜 as ～, letters CP932 lacks as "?") finds its folder.
        {"UMA_DB/dir", [&] { ASSERT_TRUE(Wrt_Ini_Str(u8("UMA_DB"), u8("dir"), dir)); }, [&] { return gDataDir; },
         dir},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        k.choose();
        ASSERT_TRUE(start());
        EXPECT_EQ(k.read(), k.want);
    }
}

} // namespace
