/*
 * Dialog that downloads local-race data files from the web host. On creation, it shows the host's
 * news text in memInfo. Each of the three buttons runs one or two downloads through chiDownload
 * inside whileDownloading, then reports the result in a message box. Baba_Target, Hkn_Dw_Text and
 * Chi_Web_Url give the target path, the report text and the address outside the class. When
 * setting BABA_DAT/cmp_chi_idx is "1", the track-condition button stays disabled for the dialog's
 * life, because whileDownloading restores its earlier state instead of enabling it.
 */
#include "racecard/frchdtwd.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/cp932.h"
#include "platform/http.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/shellfolder.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "racecard/local_windows.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/storefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The text shown whenever a download fails without a save error from Get_WebFile.
const QString kNetHint = QStringLiteral("インターネットの接続状態を確認してください。");

QString iniValue(const char* section, const char* key)
{
    // A new IniFile is built on every call; no reader is kept between calls.
    return IniFile(settingsFilePath()).readString(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

QString Baba_Target()
{
    const QString file = pathFromIni(iniValue("CH_DATA", "file"));
    // The configured path is used only if it names an existing regular file. Otherwise the default
    // is returned, and the setting is not changed.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        return file;
    // The folder is made here because the download writes directly to the returned path.
    QDir().mkpath(gFileDir);
    return gFileDir + QStringLiteral("babadif.csv");
}

// Example: names fail with the connection hint and trainers succeed, giving "[騎手]" and the hint.
// If both fail with the hint, the result is "[騎手調教師]" with the hint only once.
QString Hkn_Dw_Text(const QString& kishuWhy, const QString& chokyoWhy)
{
    if (kishuWhy.isEmpty() && chokyoWhy.isEmpty())
        return QStringLiteral("地方補完データをダウンロードしました。\r\n保存先：[") + gFileDir
               + QStringLiteral("chjkmei.csv]\r\n保存先：[") + gFileDir + QStringLiteral("chtrmei.csv]");
    QStringList why;
    // Duplicate reasons are dropped, so two failures with the same reason give a single line.
    for (const QString& w : {kishuWhy, chokyoWhy})
        if (!w.isEmpty() && !why.contains(w))
            why << w;
    return QStringLiteral("地方補完データのダウンロードに失敗しました[") + (kishuWhy.isEmpty() ? QString() : QStringLiteral("騎手"))
           + (chokyoWhy.isEmpty() ? QString() : QStringLiteral("調教師")) + QStringLiteral("]\r\n")
           + why.join(QStringLiteral("\r\n"));
}

QString Chi_Web_Url(const QString& name)
{
    return Get_WebHost() + QStringLiteral("/quorvel/") + name;
}

namespace {

// Downloads the web host's file `name` into target. Empty when it is on the disk, else why not as
// the failure message says it: the save's reason where the disk failed (the new file may then be
// in place, its folder not synced), else the hint to check the connection.
QString chiDownload(const QString& name, const QString& target)
{
    QString saveError;
    // Get_WebFile fills saveError only when writing to disk failed. A failure with saveError still
    // empty is reported as a connection problem.
    if (Get_WebFile(Chi_Web_Url(name), target, &saveError))
        return {};
    return saveError.isEmpty() ? kNetHint : saveError;
}

} // namespace

TfrChDtWd::TfrChDtWd(QWidget* owner) : QDialog(owner)
{
    setDialogFrame(this, "frChDtWd", QStringLiteral("地方関連データをダウンロード"), QSize(520, 420));

    placeLabel(this, QStringLiteral("更新情報"), QRect(12, 8, 200, 20));
    memInfo = named(new QPlainTextEdit(this), "memInfo");
    memInfo->setReadOnly(true);
    memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memInfo->setGeometry(12, 28, 496, 180);
    placeLabel(this, QStringLiteral("ダウンロードを行うデータ"), QRect(12, 218, 300, 20));
    btnDwBaba = placeButton(this, "btnDwBaba", QStringLiteral("地方馬場データ"), QRect(12, 242, 150, 30),
                       QStringLiteral("地方競馬レースの馬場データをダウンロードします"));
    btnDwShu = placeButton(this, "btnDwShu", QStringLiteral("出走ファイル"), QRect(185, 242, 150, 30),
                      QStringLiteral("地方交流重賞の出走馬が登録されたファイルをダウンロードします"));
    btnDwHkn = placeButton(this, "btnDwHkn", QStringLiteral("地方補完データ"), QRect(358, 242, 150, 30),
                      QStringLiteral("JRA-VANに未登録の地方騎手調教師のデータをダウンロードします"));
    placeLabel(this, QStringLiteral("馬場データと補完データは所定のフォルダーにダウンロードされますが、"), QRect(12, 284, 496, 18));
    placeLabel(this, QStringLiteral("出走ファイルはデスクトップ上に圧縮データを保存する形となります。"), QRect(12, 304, 496, 18));
    placeLabel(this, QStringLiteral("ダウンロードした出走ファイルの使用方法は、圧縮データ内のテキストを参照ください。"),
          QRect(12, 324, 496, 18));
    btnClose = placeButton(this, "btnClose", QStringLiteral("閉じる"), QRect(428, 380, 80, 28));

    connect(btnDwBaba, &QPushButton::clicked, this, &TfrChDtWd::btnDwBabaClick);
    connect(btnDwHkn, &QPushButton::clicked, this, &TfrChDtWd::btnDwHknClick);
    connect(btnDwShu, &QPushButton::clicked, this, &TfrChDtWd::btnDwShuClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Runs after every control is built and connected, because it changes btnDwBaba and memInfo.
    FormCreate();
}

void TfrChDtWd::FormCreate()
{
    // Opens offset from the shared gOpnFrm position.
    move(gOpnFrmLeft + 200, gOpnFrmTop + 200);
    if (iniValue("BABA_DAT", "cmp_chi_idx") == u"1")
        btnDwBaba->setEnabled(false);
    // The news, shown line by line; nothing on failure.
    const QString tmp = gExeDir + QStringLiteral("chdwtmp.txt");
    // The news goes to a temporary file in the program folder and is read back line by line as
    // CP932. The view is then scrolled to its end.
    if (Get_WebFile(Chi_Web_Url(QStringLiteral("ChUpdIfo.txt")), tmp)) {
        QFile f(tmp);
        if (f.open(QIODevice::ReadOnly))
            forEachLine(f.readAll(), [&](const char* p, qsizetype n) {
                memInfo->appendPlainText(cp932::decode(p, n));
                return true;
            });
        memInfo->verticalScrollBar()->setValue(memInfo->verticalScrollBar()->maximum());
    }
    // The temporary file is removed whether or not the download succeeded.
    QFile::remove(tmp);
}

template <class Fn>
void TfrChDtWd::whileDownloading(Fn&& fn)
{
    // The track-condition button's state is saved before all three are disabled, so a button
    // disabled in FormCreate stays disabled. The other two buttons are always enabled again
    // afterwards.
    const bool baba = btnDwBaba->isEnabled();
    for (QPushButton* b : {btnDwBaba, btnDwShu, btnDwHkn})
        b->setEnabled(false);
    // fn runs synchronously, so the wait cursor and the disabled buttons cover the whole download.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fn();
    QApplication::restoreOverrideCursor();
    btnDwBaba->setEnabled(baba);
    btnDwShu->setEnabled(true);
    btnDwHkn->setEnabled(true);
}

void TfrChDtWd::btnDwBabaClick()
{
    const QString target = Baba_Target();
    QString why;
    whileDownloading([&] { why = chiDownload(QStringLiteral("babadif.csv"), target); });
    noteStoreChange(); // the rating reads the table through the store's run cache
    if (why.isEmpty())
        showMessage(this, kAppCaption,
                    QStringLiteral("地方馬場データをダウンロードしました。\r\n保存先：[") + target + u']',
                    MsgIcon::Information);
    else
        showMessage(this, kAppCaption, QStringLiteral("地方馬場データのダウンロードに失敗しました。\r\n") + why,
                    MsgIcon::Error);
}

void TfrChDtWd::btnDwHknClick()
{
    QString ks, ch;
    whileDownloading([&] {
        // The folder is made once, before both downloads write into it.
        QDir().mkpath(gFileDir);
        ks = chiDownload(QStringLiteral("chjkmei.csv"), gFileDir + QStringLiteral("chjkmei.csv"));
        // The trainer file is tried even when the names file failed, so the report can name both.
        ch = chiDownload(QStringLiteral("chtrmei.csv"), gFileDir + QStringLiteral("chtrmei.csv"));
    });
    showMessage(this, kAppCaption, Hkn_Dw_Text(ks, ch),
                ks.isEmpty() && ch.isEmpty() ? MsgIcon::Information : MsgIcon::Error);
}

void TfrChDtWd::btnDwShuClick()
{
    // The desktop path is made to end in '/' before the archive name is added.
    QString desktop = Get_SpecialFolder(kDesktopFolder);
    if (!desktop.endsWith(u'/'))
        desktop += u'/';
    QDir().mkpath(desktop);
    QString why;
    whileDownloading([&] { why = chiDownload(QStringLiteral("ch_rdt_qrv.zip"), desktop + QStringLiteral("ch_rdt_qrv.zip")); });
    if (why.isEmpty())
        showMessage(this, kAppCaption,
                    QStringLiteral("出走ファイルをデスクトップにダウンロードしました。\r\nファイル名： ch_rdt_qrv.zip"),
                    MsgIcon::Information);
    else
        showMessage(this, kAppCaption, QStringLiteral("出走ファイルのダウンロードに失敗しました。\r\n") + why,
                    MsgIcon::Error);
}

void Opn_ChDtWd(QWidget* owner)
{
    execModal<TfrChDtWd>(owner);
}
