/*
 * Builds the texts and boxes of a read-only run from shared run state: gDataDirAbsence and
 * gMissingDataDir say why the data folder is absent, storeAbsent() says whether it is, and
 * gUmaDbMode says whether the settings forbid registering. readOnlyTitle and setUpRefusalText
 * check the absent folder before the settings mode, so when both hold, the absent folder's reason
 * is the one given. askSetUp builds on setUpRefusalText and setUpHereText. Its only write is an
 * empty progress record in the folder, made after every check and the user's yes.
 */
#include "app/read_only.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/ui/msgbox.h"
#include "platform/inifile.h"
#include "platform/mounts.h"
#include "platform/sysreason.h"
#include "store/ini_write.h"
#include "store/progress.h"

namespace {

// Why the data folder is absent, as a sentence's subject and its end ("ため" follows).
QString absentReason()
{
    // Missing breaks out to the shared return below, which also covers any value the switch lists
    // no case for.
    switch (gDataDirAbsence) {
    case DirAbsence::Missing: break;
    case DirAbsence::Empty: return QStringLiteral("データフォルダ %1 にデータがない").arg(gMissingDataDir);
    case DirAbsence::Unmounted: return QStringLiteral("データフォルダ %1 のディスクがマウントされていない").arg(gMissingDataDir);
    case DirAbsence::Unwritable: return QStringLiteral("データフォルダ %1 に書き込めない").arg(gMissingDataDir);
    }
    return QStringLiteral("データフォルダ %1 が見つからない").arg(gMissingDataDir);
}

// Where a folder lies now, as the setup offer names it.
QString diskOf(const QString& dir)
{
    // An empty mount point names the computer's own disk in general and "/" names the system disk;
    // any other point is shown with the source mounted there.
    const mounts::Mount m = mounts::holderOf(dir);
    if (m.point.isEmpty())
        return QStringLiteral("このコンピューターのディスク");
    if (m.point == u'/')
        return QStringLiteral("このコンピューター自身のディスク（システムのディスク）");
    return QStringLiteral("%1 にマウントされているディスク（%2）").arg(m.point, m.source);
}

} // namespace

QString readOnlyTitle(const QString& caption)
{
    if (storeAbsent()) {
        QString why;
        // These are the sentence-ending forms of the same four reasons that absentReason gives as
        // a clause.
        switch (gDataDirAbsence) {
        case DirAbsence::Missing: why = QStringLiteral("データフォルダ %1 が見つかりません"); break;
        case DirAbsence::Empty: why = QStringLiteral("データフォルダ %1 にデータがありません"); break;
        case DirAbsence::Unmounted: why = QStringLiteral("データフォルダ %1 のディスクがマウントされていません"); break;
        case DirAbsence::Unwritable: why = QStringLiteral("データフォルダ %1 に書き込めません"); break;
        }
        return caption + QStringLiteral(" - 読み取り専用（") + why.arg(gMissingDataDir) + QStringLiteral("）");
    }
    if (gUmaDbMode == u"禁止")
        return caption + QStringLiteral(" - 読み取り専用（設定ファイルの mode=readonly）");
    return caption;
}

QString storeAbsentText(const QString& what)
{
    // absentReason() ends in a clause that the fixed "ため" completes; the bring-back advice follows
    // after the blank line.
    return QStringLiteral("%1ため、今回は読み取り専用で起動しています。\r\n"
                          "%2は行えません。何も保存しません。\r\n\r\n")
               .arg(absentReason(), what)
           + bringBackText();
}

QString setUpRefusalText()
{
    if (storeAbsent())
        return storeAbsentText(QStringLiteral("データの追加"));
    if (gUmaDbMode == u"禁止")
        return QStringLiteral("設定ファイル %1 の [UMA_DB] の mode=readonly により、読み取り専用で起動しています。\r\n"
                              "データの追加は行えません。")
            .arg(settingsFilePath());
    return QString();
}

const QStringList& storeWritingCommands()
{
    // The list is built once, on the first call, and every caller gets a reference to that same
    // list.
    static const QStringList names = {"mnuBabaUpd", "mnuBabaUpdDate", "mnuSBmake"};
    return names;
}

QString setUpHereText()
{
    return setUpRefusalText()
           + QStringLiteral("\r\n\r\nこのフォルダは、%1にあります。ここにセットアップすると、そのディスクにデータを書き込みます"
                            "（デモデータの1年半分で約1 GB、登録する期間が長いとそれ以上）。"
                            "あとでディスクをこのフォルダにマウントすると、ここに書き込んだデータはディスクに隠れて見えなくなります"
                            "（空でないフォルダにはディスクをマウントできないこともあります）。\r\n\r\n"
                            "それでもこのフォルダに最初から新しくセットアップする場合は「はい」を押してください。"
                            "前回のデータ（マウントされていないディスクの中）には何も書き込みません。"
                            "Quorvelを起動し直すと、このフォルダにセットアップできます。")
                 .arg(diskOf(gMissingDataDir));
}

void askSetUp(QWidget* parent)
{
    // Only an absent folder that is empty where a store was gets the offer; a missing, unmounted
    // or unwritable folder, a readonly mode or a normal run shows the refusal and stops.
    if (!storeAbsent() || gDataDirAbsence != DirAbsence::Empty) {
        showMessage(parent, kAppCaption, setUpRefusalText(), MsgIcon::Warning);
        return;
    }
    // A setup the folder's permissions refuse is not offered: the user is told why instead.
    if (const int err = dataDirWriteError(gMissingDataDir)) {
        // err is the nonzero code from dataDirWriteError, and sysReason turns it into the text
        // shown in brackets.
        showMessage(parent, kAppCaption,
                    setUpRefusalText()
                        + QStringLiteral("\r\n\r\nこのフォルダには書き込めないため（%1）、ここに新しくセットアップすることもできません。"
                                         "セットアップする場合は、書き込めるフォルダを dir= にして、Quorvelを起動し直してください。")
                              .arg(sysReason(err)),
                    MsgIcon::Warning);
        return;
    }
    // No is the default button, so only an explicit Yes goes on.
    if (showMessage(parent, kAppCaption, setUpHereText(), MsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Files there now are a disk mounted since the start, with its store: nothing is written over it.
    if (!holdsNothing(gMissingDataDir)) {
        showMessage(parent, kAppCaption,
                    QStringLiteral("データフォルダ %1 には、Quorvelを起動したあとでファイルが置かれました"
                                   "（ディスクがマウントされた可能性があります）。このフォルダには何も書き込んでいません。\r\n"
                                   "Quorvelを起動し直してください。")
                        .arg(gMissingDataDir),
                    MsgIcon::Warning);
        return;
    }
    // The folder gets a record of its own with nothing registered: no longer empty, it is a new
    // store at the next start.
    try {
        // The record is saved with its progress cleared; a std::exception from the save is shown
        // as an error box, and the closing hint is then skipped.
        storeprogress::save(gMissingDataDir, [](IniFile& record, const QString&) { storeprogress::clearProgress(record); });
    } catch (const std::exception& e) {
        showMessage(parent, kAppCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
        return;
    }
    showMessage(parent, kAppCaption,
                QStringLiteral("Quorvelを起動し直すと、データフォルダ %1 にセットアップできます。").arg(gMissingDataDir),
                MsgIcon::Information);
}

bool refusedWithoutStore(QWidget* parent, const QString& what)
{
    // Only the absent folder refuses here; a readonly mode alone lets the caller go on.
    if (!storeAbsent())
        return false;
    showMessage(parent, kAppCaption, storeAbsentText(what), MsgIcon::Warning);
    return true;
}
