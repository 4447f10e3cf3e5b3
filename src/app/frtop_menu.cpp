// The top window's main menu.
#include "app/frtop.h"

#include "app/globals.h"
#include "app/read_only.h"
#include "app/settings.h"
#include "platform/ui/msgbox.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// One menu command as static text. A null window means runCommand handles the command by name
// itself (exit, JV-Link settings, help file, support site) instead of opening a window class.
struct Item {
    const char* name;    // null: a separator
    const char* caption;
    const char* shortcut;
    const char* window;  // the window class the command opens, if any
};

// member points to the TfrTop field that receives the created QMenu, so buildMenus can fill
// mnuFile to mnuHelp straight from the table.
struct TopMenu {
    const char* name;
    const char* caption;
    QMenu* TfrTop::*member;
    std::initializer_list<Item> items;
};

constexpr Item kSeparator{nullptr, nullptr, nullptr, nullptr};

// Hands a page (a file or an address) to the desktop's opener; where nothing opened it, a box
// says which page, as the opener's own output reaches no user who started the program from a menu.
void openPage(TfrTop& top, const QString& page, const QString& what)
{
    // The reply captures a QPointer, not the window itself, so if the top window is gone by the
    // time the opener reports back, the owner reads null instead of dangling.
    top.pageOpener(page, [owner = QPointer<QWidget>(&top), page, what](bool opened) {
        // A successful open is silent; only a failure shows the box with the page.
        if (!opened)
            showMessage(owner, kAppCaption,
                        what + QStringLiteral("を開けませんでした。\r\n") + page
                            + QStringLiteral("\r\nページを開くプログラム（xdg-open）を確認してください。"),
                        MsgIcon::Warning);
    });
}

// The menu bar in its order. The window menu starts empty and gets one item per child through
// Add_MenuItem. Only mnuOptWnd (Ctrl+T) and mnuSetUp (Ctrl+R) have shortcuts.
const TopMenu kMenus[] = {
    {"mnuFile", "ファイル(&F)", &TfrTop::mnuFile,
     {{"mnuRcSel", "レース一覧を開く(&R)", nullptr, "TfrRcSel"},
      {"mnuGrdList", "重賞一覧を開く(&G)", nullptr, "TfrGrcList"},
      {"mnuWFList", "WIN5一覧を開く(&W)", nullptr, "TfrWFList"},
      kSeparator,
      {"mnuChiGrd", "地方重賞予想(&T)", nullptr, "TfrChiGrd"},
      {"mnuYosoShu", "予想結果の集計(&S)", nullptr, "TfrShkMain"},
      kSeparator,
      {"mnuCsvOut", "出馬表をCSV出力(&C)", nullptr, "TfrCsvWrite"},
      {"mnuHtmOut", "出馬表をHTML出力(&H)", nullptr, "TfrHtmWrite"},
      {"mnuPdfOut", "出馬表をPDF出力(&D)", nullptr, "TfrPdfWrite"},
      kSeparator,
      {"mnuExit", "終了(&X)", nullptr, nullptr}}},
    {"mnuWindow", "ウィンドウ(&W)", &TfrTop::mnuWindow, {}},
    {"mnuSrch", "検索(&S)", &TfrTop::mnuSrch,
     {{"mnuUmaSch", "競走馬の検索(&H)", nullptr, "TfrUmaSch"},
      {"mnuRceSch", "レースの検索(&R)", nullptr, "TfrRceSch"},
      {"mnuSkdSch", "産駒の検索(&K)", nullptr, "TfrSkdSch"},
      kSeparator,
      {"mnuRecList", "レコードタイム一覧(&C)", nullptr, "TfrRecList"},
      kSeparator,
      {"mnuKshList", "騎手一覧を開く(&J)", nullptr, "TfrKshList"},
      {"mnuChoList", "調教師一覧を開く(&T)", nullptr, "TfrChoList"},
      {"mnuBnuList", "馬主一覧を開く(&O)", nullptr, "TfrBnList"},
      {"mnuBreList", "生産者一覧を開く(&B)", nullptr, "TfrBrList"},
      kSeparator,
      {"mnuHcList", "坂路調教一覧を開く(&N)", nullptr, "TfrHcList"},
      {"mnuWcList", "ウッドチップ調教一覧を開く(&W)", nullptr, "TfrWcList"},
      {"mnuMvList", "調教映像一覧を開く(&M)", nullptr, "TfrMvList"},
      kSeparator,
      {"mnuSalesList", "市場取引価格一覧を開く(&L)", nullptr, "TfrSales"},
      kSeparator,
      {"mnuShuList", "種牡馬成績を開く(&S)", nullptr, "TfrSbList"}}},
    {"mnuSet", "設定(&T)", &TfrTop::mnuSet,
     {{"mnuSetJVL", "JV-Linkの設定(&J)", nullptr, nullptr},
      kSeparator,
      {"mnuOptWnd", "本体設定(&S)", "Ctrl+T", "TfrOption"}}},
    {"mnuUpd", "更新(&U)", &TfrTop::mnuUpd,
     {{"mnuSetUp", "JRA-VANからデータを追加(&J)", "Ctrl+R", "TfrDataGet"},
      kSeparator,
      {"mnuBabaUpd", "馬場データの再作成(&R)", nullptr, "TfrBabaUpd"},
      {"mnuBabaUpdDate", "期間内の馬場データ更新(&K)", nullptr, "TfrBbUpdrg"},
      kSeparator,
      {"mnuChiEdt", "地方補完データの編集(&C)", nullptr, "TfrChiHkn"},
      {"mnuChDtWd", "地方関連データをダウンロード(&H)", nullptr, "TfrChDtWd"},
      kSeparator,
      {"mnuSBmake", "新馬予想用補助データの作成(&M)", nullptr, "TfrSmbDtMk"},
      kSeparator,
      {"mnuNewVer", "Quorvelの最新版をダウンロード(&N)", nullptr, "TfrNvDwn"}}},
    {"mnuHelp", "ヘルプ(&H)", &TfrTop::mnuHelp,
     {{"mnuHelpFile", "ヘルプファイルを開く(&H)", nullptr, nullptr},
      {"mnuOpenSite", "サポートサイトを開く(&S)", nullptr, nullptr},
      {"mnuVersion", "バージョン情報(&A)", nullptr, "TfrVerInfo"}}},
};

// The error texts of the breeding-data gate: first line, then the second line when the setup
// has finished and when it has not.
struct GateText {
    const char* command;
    const char* first;
    const char* afterSetup;
    const char* withoutSetup;
};
// Only these two commands are gated; breedingGate lets every other name through.
const GateText kGateTexts[] = {
    {"mnuSkdSch", "繁殖情報登録が未完了のため、産駒データの検索を利用できません。",
     "産駒データの検索は、繁殖情報の追加登録が必要です。",
     "産駒データの検索は、データのセットアップで、繁殖情報の登録が必要です。"},
    {"mnuSalesList", "繁殖情報登録が未完了のため、取引価格一覧を利用できません。",
     "取引価格一覧は、繁殖情報の追加登録が必要です。",
     "取引価格一覧は、データのセットアップで、繁殖情報の登録が必要です。"},
};

} // namespace

// Each item's triggered signal calls runCommand with the item's name and window class. Every named
// item is registered in m_items under its name, which menuItem, Swh_MnuItem and showReadOnly rely
// on for their lookups.
void TfrTop::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    for (const TopMenu& top : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(top.caption));
        menu->setObjectName(QString::fromUtf8(top.name));
        menu->menuAction()->setObjectName(QString::fromUtf8(top.name));
        // Must be set before the code below uses mnuWindow and the other menu members.
        this->*top.member = menu;
        for (const Item& item : top.items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QString::fromUtf8(item.caption));
            const QString name = QString::fromUtf8(item.name);
            a->setObjectName(name);
            if (item.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            // An item without a window class passes a null QString.
            const QString window = item.window ? QString::fromLatin1(item.window) : QString();
            connect(a, &QAction::triggered, this, [this, name, window] { runCommand(name, window); });
            m_items.insert(name, a);
        }
    }
    // Qt marks a menu popped up empty, at 0 x 0, as lying outside the window system's range and
    // on X11 never maps it again once it has items: the window menu, empty at every start, keeps
    // a size that can be shown.
    mnuWindow->setMinimumSize(1, 1);
    // mnuSetUp must exist in kMenus, because its shortcut is read straight away; a missing name
    // would make m_items.value return null.
    mnuSetUp = m_items.value(QStringLiteral("mnuSetUp"));
    // Shares Ctrl+R with mnuSetUp but starts disabled. showReadOnly enables it only when
    // setUpRefusalText is non-empty, and it then calls askSetUp. It is added to the window itself
    // so its shortcut works outside any menu.
    actSetUpRefused = new QAction(this);
    actSetUpRefused->setObjectName(QStringLiteral("actSetUpRefused"));
    actSetUpRefused->setShortcut(mnuSetUp->shortcut());
    actSetUpRefused->setEnabled(false);
    addAction(actSetUpRefused);
    connect(actSetUpRefused, &QAction::triggered, this, [this] { askSetUp(this); });
    mnuCsvOut = m_items.value(QStringLiteral("mnuCsvOut"));
    mnuHtmOut = m_items.value(QStringLiteral("mnuHtmOut"));
    mnuPdfOut = m_items.value(QStringLiteral("mnuPdfOut"));
}

QAction* TfrTop::menuItem(const QString& name) const
{
    return m_items.value(name);
}

// Four names are handled here. Every other name goes through breedingGate and, when the gate
// passes, to openWindow with the item's window class.
void TfrTop::runCommand(const QString& name, const QString& window)
{
    if (name == QLatin1String("mnuExit")) {
        close();
    } else if (name == QLatin1String("mnuSetJVL")) {
        // A nonzero code is shown, with settingsError's text on a second line when that text is
        // non-empty.
        if (const int rc = JVLink1->JVSetUIProperties(); rc != 0) { // e.g. its settings not saved
            QString text = QStringLiteral("JVSetUIPropertiesエラー コード：") + QString::number(rc);
            if (const QString why = JVLink1->settingsError(); !why.isEmpty())
                text += QStringLiteral("\r\n") + why;
            showMessage(this, kAppCaption, text, MsgIcon::Error);
        }
    } else if (name == QLatin1String("mnuHelpFile")) {
        // gHelpDir is joined directly to the file name, so it must end with a path separator.
        const QString page = gHelpDir + QStringLiteral("index.html");
        if (QFileInfo::exists(page))
            openPage(*this, page, QStringLiteral("ヘルプファイル"));
        else
            showMessage(this, kAppCaption, QStringLiteral("ヘルプファイルがありません。\r\n") + page, MsgIcon::Warning);
    } else if (name == QLatin1String("mnuOpenSite")) {
        openPage(*this, Get_WebHost() + QStringLiteral("/quorvel/"), QStringLiteral("サポートサイト"));
    } else if (breedingGate(name)) {
        // Only these two commands record the top window's position in gOpnFrmTop and gOpnFrmLeft
        // before their window opens.
        if (name == QLatin1String("mnuChiEdt") || name == QLatin1String("mnuChDtWd")) {
            gOpnFrmTop = geometry().y();
            gOpnFrmLeft = geometry().x();
        }
        openWindow(window);
    }
}

// For a gated name it returns true only when Chk_Blod_Fin holds. Otherwise the box's second line
// depends on Chk_Setup_Fin: for example, mnuSkdSch with setup finished shows the afterSetup text.
bool TfrTop::breedingGate(const QString& name)
{
    for (const GateText& g : kGateTexts) {
        if (name != QLatin1String(g.command))
            continue;
        if (Chk_Blod_Fin())
            return true;
        const QString second = QString::fromUtf8(Chk_Setup_Fin() ? g.afterSetup : g.withoutSetup);
        showMessage(this, kAppCaption, QString::fromUtf8(g.first) + QStringLiteral("\r\n\r\n") + second,
                    MsgIcon::Error);
        return false;
    }
    return true;
}

// The names Swh_MnuItem toggles. Each must name an item in kMenus, because the lookup result is
// used without a check.
const QStringList& TfrTop::dataCommands()
{
    static const QStringList names = {
        "mnuRcSel",   "mnuGrdList", "mnuWFList",  "mnuChiGrd",  "mnuYosoShu",   "mnuUmaSch",
        "mnuRceSch",  "mnuSkdSch",  "mnuRecList", "mnuKshList", "mnuChoList",   "mnuBnuList",
        "mnuBreList", "mnuHcList",  "mnuWcList",  "mnuMvList",  "mnuSalesList", "mnuShuList",
        "mnuBabaUpd", "mnuBabaUpdDate", "mnuChiEdt", "mnuSBmake"};
    return names;
}

// The title changes on every call. The store-writing commands are disabled only when storeAbsent
// is true, and nothing here enables them again.
void TfrTop::showReadOnly()
{
    setWindowTitle(readOnlyTitle(kAppCaption));
    if (storeAbsent())
        for (const QString& name : storeWritingCommands())
            m_items.value(name)->setEnabled(false);
    actSetUpRefused->setEnabled(!setUpRefusalText().isEmpty());
}

void TfrTop::Swh_MnuItem(bool enflg)
{
    // Only the dataCommands list follows enflg. Exit, help, settings, setup and the output
    // commands keep their state.
    for (const QString& name : dataCommands())
        m_items.value(name)->setEnabled(enflg);
}
