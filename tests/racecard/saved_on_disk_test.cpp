// The files the race card's windows save for the user (marks, supplementary names, local race
// files) on a device stopped right after the save, and on one that fails as the rename is written.
#include "card_fixture.h"

#include "platform/foldersync.h"
#include "platform/ui/filechoice.h"
#include "platform/ui/msgbox.h"
#include "racecard/chihkn.h"
#include "racecard/frchigrd.h"
#include "racecard/tgy_file.h"
#include "support/sync_fails.h"

#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class SavedOnTheDisk : public CardWindowTest {
protected:
    void TearDown() override
    {
        gWorkCols.clear();
        CardWindowTest::TearDown();
    }
};

// A save says saved only once its rename is on the disk; one whose folder's sync fails says why,
// the new file in place but maybe not kept.
TEST_F(SavedOnTheDisk, EachSaveIsOnTheDiskOrSaysWhy)
{
    struct Writer {
        const char* what;
        QString file;
        std::function<QString(int n)> save; // save n, other than save n - 1; what the user is told (empty: saved)
        QString refused;               // what a refusal says before its reason
    };
    gMkFld = tmp.path() + QStringLiteral("ptxt/");
    const QString races = tmp.path() + QStringLiteral("races/");
    const Writer writers[] = {
        {"marks", gMkFld + u8("UM243東.DAT"),
         [](int n) {
             const MessageBoxInterceptor box;
             gWorkCols = QList<QStringList>(3);
             gWorkCols[0] = {QString::number(n)};
             gWorkCols[2] = {u8("01")};
             const bool saved = Upd_TGY_File(u8("2024"), u8("0602"), u8("05"), u8("11"), u8("03"), u8("01"),
                                             u8("frRcSel"), u8("CPU"), nullptr);
             return saved ? QString() : box.shown().value(0).text;
         },
         gMkFld + u8("UM243東.DAT\r\nファイルに書き込めませんでした。\r\n")},
        {"names", gFileDir + u8("chjkmei.csv"),
         [](int n) {
             StringGridModel grid;
             grid.setColCount(kHknCols);
             HknSheet names(ChiKind::Kishu, grid);
             QStringList unreadable;
             names.Set_Grid(unreadable);
             return names.add(u8("ウエダ") + QString::number(n), u8("上田"), u8("浦和"));
         },
         u8("補完データを保存できません：")},
        {"a local race file", races + u8("oi.rfl"),
         [this, races](int n) {
             const MessageBoxInterceptor box;
             const FileChoiceInterceptor choice(races + u8("oi.rfl"));
             auto* w = new TfrChiGrd(top.get()); // the top window owns it
             w->edtRName->setText(QString::number(n));
             w->btnSaveClick();
             return box.shown().value(0).text;
         },
         u8("レースファイルを保存できません：") + races + u8("oi.rfl\r\n")},
    };
    const struct {
        const char* what;
        bool folderSyncFails; // else a device stopped right after the save
    } faults[] = {{"stopped after the save", false}, {"the folder's sync fails", true}};
    for (const Writer& w : writers) {
        const QString folder = QFileInfo(w.file).path();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(w.what) + ", " + f.what);
            const RenamesWatched watched(folder);
            std::optional<SyncFails> fails;
            if (f.folderSyncFails)
                fails.emplace(folder, EIO, SyncFails::What::Folders);
            const QString told = w.save(int(&f - faults));
            EXPECT_EQ(watched.renamed(), QStringList{QFileInfo(w.file).canonicalFilePath()});
            if (f.folderSyncFails) {
                EXPECT_EQ(told, w.refused + folderSyncReason(EIO));
            } else {
                EXPECT_EQ(told, QString());
                EXPECT_TRUE(watched.unsynced().isEmpty()) << watched.unsynced().join(u' ').toStdString();
            }
        }
    }
}

} // namespace
