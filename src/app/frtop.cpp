#include "app/frtop.h"

#include "app/data_guide.h"
#include "app/dataconv.h"
#include "app/globals.h"
#include "app/program_icon.h"
#include "app/regist_form.h"
#include "app/settings.h"
#include "platform/filelock.h"
#include "platform/filereason.h"
#include "platform/inifile.h"
#include "platform/numfmt.h"
#include "platform/programfolder.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"
#include "platform/ui/fonts.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"
#include "rating/stdtime.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/paths.h"
#include "store/progress.h"
#include "store/storefile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWindow>

#include <optional>

TfrTop* frTop = nullptr;

QString unlockedSaveText(const QString& why)
{
    return QStringLiteral("ファイルをロックできないため、ほかのプログラムと同時に保存すると変更が失われることがあります。\r\n")
        + why;
}

bool gPosTrack = false;
bool gMaxPending = false;
int gRstHeight = 0;
int gRstWidth = 0;
int gNormTop = 0;
int gNormLeft = 0;
int gNormHeight = 0;
int gNormWidth = 0;
bool gNVchkArmed = false;

// Two registration codes of the data service, the product name and the version: the default of
// the setting `sid` of section APP_SET, which carries the codes actually issued.
const QString TfrTop::kSoftwareId = QStringLiteral("QV100151/QV200151/QUORVEL/Ver" QV_VERSION);

QString TfrTop::softwareId(const IniFile* ini)
{
    const QString sid = ini ? ini->readString(QStringLiteral("APP_SET"), QStringLiteral("sid")).trimmed() : QString();
    return sid.isEmpty() ? kSoftwareId : sid;
}

namespace {
// A folder of the program folder could not be made: the user acts on the program folder, whichever
// of its folders failed.
QString folderError(int err)
{
    return QStringLiteral("フォルダを作成できません。\r\n") + gExeDir + QStringLiteral("\r\n") + sysReason(err);
}

QHash<QString, TfrTop::OwnedWindowOpener>& openers()
{
    static QHash<QString, TfrTop::OwnedWindowOpener> map;
    return map;
}

constexpr int kSizePanelWidth = 170;

bool isNormal(Qt::WindowStates s)
{
    return !(s & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

TopPlacement normalBounds(int top, int left, int height, int width)
{
    TopPlacement p;
    p.top = top;
    p.left = left;
    p.height = height;
    p.width = width;
    return p;
}
} // namespace

void TfrTop::setWindowOpener(const QString& window, WindowOpener opener)
{
    if (opener)
        openers().insert(window, [opener = std::move(opener)](TfrTop& top, QWidget*) { opener(top); });
    else
        openers().remove(window);
}

void TfrTop::setWindowOpener(const QString& window, OwnedWindowOpener opener)
{
    if (opener)
        openers().insert(window, std::move(opener));
    else
        openers().remove(window);
}

void TfrTop::setWindowOpener(const QString& window, std::nullptr_t)
{
    openers().remove(window);
}

bool TfrTop::openWindow(const QString& window)
{
    return openWindow(window, this);
}

bool TfrTop::openWindow(const QString& window, QWidget* owner)
{
    const OwnedWindowOpener opener = openers().value(window);
    if (!opener)
        return false;
    try {
        opener(*this, owner);
    } catch (const StoreError& e) {
        storeErrorBox(e);
    }
    return true;
}

void TfrTop::storeErrorBox(const StoreError& e)
{
    showMessage(this, kAppCaption,
                QStringLiteral("データファイルを読み書きできません。\r\n") + e.path() + QStringLiteral("\r\n") + e.message(),
                MsgIcon::Error);
}

TfrTop::TfrTop(std::unique_ptr<TJVLink> jvlink, QWidget* parent)
    : QMainWindow(parent), m_jvlink(std::move(jvlink)), m_mdi(new QMdiArea(this)),
      m_panel0(new QLabel(this)), m_panel1(new QLabel(this))
{
    frTop = this;
    JVLink1 = m_jvlink.get();
    setObjectName(QStringLiteral("frTop"));
    setFont(QFont(kFontPGothic, 9));
    // The program's icon for every window; an MDI child without one would show the toolkit's.
    QApplication::setWindowIcon(programIcon());
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    // Closing a child activates the one that was active before it, as the original frame does.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // Children reaching beyond the area stay reachable, as in an MDI frame.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    TMdiChild::setMdiClient(m_mdi);
    TWindowLocking::install(this);
    // Saves that go on without a lock are told in the window, once for each reason, and so is a
    // copy of a file's older text that a save kept. The hooks run in the middle of a save, maybe
    // in another thread: the box comes when the event loop runs.
    const auto tell = [top = QPointer<TfrTop>(this)](const QString& text) {
        QMetaObject::invokeMethod(
            qApp, [top, text] { showMessage(top, kAppCaption, text, MsgIcon::Warning); }, Qt::QueuedConnection);
    };
    SaveLock::setUnlockedHook([tell](const QString& why) { tell(unlockedSaveText(why)); });
    setSaveNoticeHook(tell);

    buildMenus();

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    m_panel0->setFrameShape(QFrame::Panel);
    m_panel0->setFrameShadow(QFrame::Sunken);
    m_panel1->setFrameShape(QFrame::Panel);
    m_panel1->setFrameShadow(QFrame::Sunken);
    statusBar()->addWidget(m_panel0);
    statusBar()->addWidget(m_panel1);

    tmNVchk = new QTimer(this);
    tmNVchk->setObjectName(QStringLiteral("tmNVchk"));
    tmNVchk->setInterval(1200);
    connect(tmNVchk, &QTimer::timeout, this, &TfrTop::tmNVchkTimer);
    tmNVchk->start();
    tmRVchk = new QTimer(this);
    tmRVchk->setObjectName(QStringLiteral("tmRVchk"));
    tmRVchk->setInterval(120000);
    connect(tmRVchk, &QTimer::timeout, this, &TfrTop::tmRVchkTimer);
}

TfrTop::~TfrTop()
{
    // Children first: their close and destroy handlers may still reach the top window.
    delete m_mdi;
    m_mdi = nullptr;
    TMdiChild::setMdiClient(nullptr);
    if (TWindowLocking::instance() == this)
        TWindowLocking::install(nullptr);
    if (frTop == this) {
        frTop = nullptr;
        SaveLock::setUnlockedHook(nullptr);
        setSaveNoticeHook(nullptr);
    }
}

bool TfrTop::startError(const QString& text)
{
    showMessage(this, kAppCaption, text, MsgIcon::Error);
    return false;
}

bool TfrTop::FormCreate()
{
    setWindowTitle(kAppCaption);
    m_mdi->setBackground(vclColor(0xAAD2B4));
    gPosTrack = false;
    gMaxPending = false;
    gNVchkArmed = false;
    gTabColor = 0xE6E8E7;
    gTabColorOff = 0xE2E2E2;

    gExeDir = programFolder();
    gFileDir = gExeDir + QStringLiteral("file/");
    gHelpDir = gExeDir + QStringLiteral("help/");
    for (const QString& dir : {gFileDir, gFileDir + QStringLiteral("shbdat/")})
        if (const int err = makeFolderPath(dir))
            return startError(folderError(err));
    // The settings are written only while the program folder's path leads to this folder.
    noteProgramFolder(gExeDir);

    gOpnShuChiGrd = false;
    mnuCsvOut->setEnabled(false);
    mnuPdfOut->setEnabled(false);
    mnuHtmOut->setEnabled(false);

    // The settings file is read once for the whole start; one of 0 bytes counts as missing.
    const QString iniPath = settingsFilePath();
    const QFileInfo iniInfo(iniPath);
    const bool haveIni = iniInfo.exists() && iniInfo.size() > 0;
    std::optional<IniFile> ini;
    if (haveIni) {
        ini.emplace(settingsFile());
        if (!ini->loaded())
            return startError(iniPath + QStringLiteral("\r\n") + ini->errorString());
    }
    auto saveIni = [&] {
        return ini->save() || startError(QStringLiteral("設定ファイルに書き込めません。\r\n") + iniPath + QStringLiteral("\r\n")
                                         + ini->errorString());
    };

    const int rc = JVLink1->JVInit(softwareId(ini ? &*ini : nullptr));
    if (rc != 0)
        return startError(QStringLiteral("JVSetUIPropertiesエラー コード：") + QString::number(rc));
    gJVLinkVer = JVLink1->m_JVLinkVersion();
    const int V = numfmt::strToIntDef(gJVLinkVer, 0);

    // Settings file: read it, or write the default one and go on with empty keys.
    StartSettings s = Rd_Start_Settings(ini ? &*ini : nullptr, gExeDir, V);
    m_startState = s.placement.state;
    placeWindow(s.placement);
    gRstHeight = height();
    gRstWidth = width();
    if (s.placement.state == QLatin1String("max"))
        setWindowState(Qt::WindowMaximized);
    else if (s.placement.state == QLatin1String("min"))
        setWindowState(Qt::WindowMinimized);
    gNormTop = m_placed.top;
    gNormLeft = m_placed.left;
    gNormHeight = height();
    gNormWidth = width();
    if (s.newDlg)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !*s.newDlg);
    if (!haveIni) {
        QString error;
        if (!Mk_Default_Ini(&error))
            return startError(iniPath + QStringLiteral("\r\n") + error);
        ini.emplace(settingsFile());
        if (!ini->loaded())
            return startError(iniPath + QStringLiteral("\r\n") + ini->errorString());
    }

    // A run without its data folder shows the records of the folder in its place (read only),
    // whatever that folder's record of progress says: the box promises them.
    const bool shownCopy = !s.missingDataDir.isEmpty() && storeHasRecords(s.dataDir);
    m_registeredAtStart = !s.lasttime.isEmpty() || shownCopy;
    if (!m_registeredAtStart)
        Swh_MnuItem(false);
    Set_Start_Globals(s);
    // A data folder that is not there leaves the run read-only: nothing registers anywhere.
    if (s.readOnly || !gMissingDataDir.isEmpty())
        mnuSetUp->setEnabled(false);
    // The keys written back go to the file in one save, with the bytes of one write at a time.
    for (const IniKey& k : std::as_const(s.writes))
        ini->writeString(k.section, k.key, k.value);
    if (!saveIni())
        return false;
    if (gMissingDataDir.isEmpty()) {
        // The store's writes go only into the folder the program started with, held open from
        // here on. Only the program folder's own data/ is made (and held once made); a folder
        // dir= names is the user's, there already.
        if (!s.ownDataDir)
            storeprogress::anchor(gDataDir);
        try {
            makeRecordFolders(gDataDir);
        } catch (const StoreError& e) {
            return startError(dataDirFailedText(QString::fromUtf8(e.what())));
        }
        if (s.ownDataDir)
            storeprogress::anchor(gDataDir);
    } else {
        // The read-only run writes nothing: neither into the folder it shows nor into an empty one.
        storeprogress::anchor(QString());
        showMessage(this, kAppCaption,
                    missingDataDirText(shownCopy ? gDataDir : QString()),
                    MsgIcon::Warning);
    }
    if (const int err = makeFolderPath(gExeDir + QStringLiteral("ptxt/")))
        return startError(folderError(err));

    Set_StdTime_Tbls();

    if (V < 490)
        return startError(QStringLiteral("新形式データ対応のQuorvelは、Ver4.9.0以降のJV-Linkが必要です。\r\n"
                                         "メッセージを閉じた後、Quorvelを終了します。\r\n"
                                         "最新のJV-Linkに更新した後、Quorvelを実行してください。"));

    // The conversion registers: not while the data folder is missing.
    if (s.nfmdtCv != QLatin1String("1") && gMissingDataDir.isEmpty()) {
        if (sum_all_tgt_file() < 1) {
            ini->writeString(QStringLiteral("UMA_DB"), QStringLiteral("nfmdt_cv"), QStringLiteral("1"));
            if (!saveIni())
                return false;
        } else {
            showMessage(this, kAppCaption,
                        QStringLiteral("このバージョンのQuorvelは新形式データ対応です。\r\n"
                                       "新形式データへの変換が完了していないため、変換処理を行う画面を開きます。"),
                        MsgIcon::Error);
            gDataConvFin = false;
            openWindow(QStringLiteral("TfrmDataConv"));
            if (!gDataConvFin)
                return startError(QStringLiteral("新形式データの変換が完了していないため、Quorvelを終了します。\r\n"
                                                 "Quorvelを再び実行して、データ変換の画面で処理を完了してください。"));
        }
    }

    showReadOnly();
    gFrmIDCount = 0;
    if (gRaceVtr && gVtrChk)
        tmRVchk->start();
    else
        tmRVchk->stop();
    return true;
}

void TfrTop::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrTop::placeWindow(const TopPlacement& p)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableVirtualGeometry() : QRect();
    if (!testAttribute(Qt::WA_WState_Created)) {
        // A move before the window exists places the frame, so that the window system keeps the
        // title bar on the screen whatever frame it gives the window; made, the window knows its
        // frame where the window system tells it before the window shows.
        m_placed = fitPlacement(p, area);
        resize(m_placed.width, m_placed.height);
        move(m_placed.left, m_placed.top);
        create();
        if (windowHandle()->frameMargins().isNull())
            return; // told once the window shows
    }
    const QMargins frame = windowHandle()->frameMargins();
    m_placed = fitPlacement(p, area, frame);
    const QRect client(m_placed.left + frame.left(), m_placed.top + frame.top(), m_placed.width, m_placed.height);
    setGeometry(client);
    // A hidden window's own geometry reaches the window system only at its show; a start in the
    // maximized state has it return to this one.
    if (!isVisible())
        windowHandle()->setGeometry(client);
}

void TfrTop::fitFrame()
{
    if (m_frameFitted || !m_shown || !isNormal(windowState()) || !windowHandle()
        || windowHandle()->frameMargins().isNull())
        return;
    m_frameFitted = true;
    if (pos() != QPoint(m_placed.left, m_placed.top) || size() != QSize(m_placed.width, m_placed.height))
        return; // the user has moved or resized it
    placeWindow(m_placed);
    gNormTop = m_placed.top;
    gNormLeft = m_placed.left;
    gNormHeight = m_placed.height;
    gNormWidth = m_placed.width;
}

void TfrTop::FormShow()
{
    fitFrame();
    updateStatusBar();
    if (m_registeredAtStart)
        openWindow(QStringLiteral("TfrRcSel"));
    // A first start with nothing to register from tells how to get data, and a written demo's
    // day until it is set up; the real control serves from the service and needs no feed.
    const QString feedDir = JVLink1->feed().dir;
    if (!feedDir.isEmpty() && needsDataGuide(gDataDir, feedDir, DemoFeedFiles(gExeDir)))
        openWindow(QStringLiteral("DataGuideWindow"));
    gNVchkArmed = true;
    gPosTrack = true;
}

void TfrTop::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    fitFrame();
    FormResize();
}

void TfrTop::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        FormResize();
}

void TfrTop::FormResize()
{
    if (!gPosTrack)
        return;
    const Qt::WindowStates state = windowState();
    if (gRstHeight > 0 && gRstWidth > 0 && !(state & Qt::WindowMinimized)) {
        if (state & Qt::WindowMaximized) {
            gMaxPending = true;
        } else if (gMaxPending) {
            // The first return from a start in the maximized state gets the stored size back.
            gPosTrack = false;
            const int h = gRstHeight, w = gRstWidth;
            gRstHeight = 0;
            gRstWidth = 0;
            placeWindow(normalBounds(gNormTop, gNormLeft, h, w));
            gMaxPending = false;
            gPosTrack = true;
        }
    }
    if (isNormal(windowState())) {
        gNormHeight = height();
        gNormWidth = width();
    }
    updateStatusBar();
}

bool TfrTop::event(QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        m_panel0->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TfrTop::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    fitFrame();
    WMMove();
}

void TfrTop::WMMove()
{
    if (gPosTrack && !gMaxPending && isNormal(windowState())) {
        gNormTop = y();
        gNormLeft = x();
    }
}

void TfrTop::updateStatusBar()
{
    m_panel0->setFixedWidth(qMax(0, width() - kSizePanelWidth));
    m_panel1->setFixedWidth(kSizePanelWidth);
    m_panel1->setText(QStringLiteral("H%1 x W%2").arg(height()).arg(width()));
}

QString TfrTop::statusPanelText(int i) const
{
    return (i == 0 ? m_panel0 : m_panel1)->text();
}

int TfrTop::statusPanelWidth(int i) const
{
    return (i == 0 ? m_panel0 : m_panel1)->width();
}

void TfrTop::tmNVchkTimer()
{
    if (!gNVchkArmed)
        return;
    gNVchkArmed = false;
    tmNVchk->stop();
    if (gUpdChk)
        Chk_NewVersion();
}

void TfrTop::closeEvent(QCloseEvent* e)
{
    if (!m_closeEnabled) {
        e->ignore();
        return;
    }
    FormCloseQuery();
    e->accept();
}

void TfrTop::FormCloseQuery()
{
    for (TMdiChild* child : MDIChildren())
        child->close();

    IniFile ini = settingsFile();
    auto failed = [&] {
        showMessage(this, kAppCaption,
                    QStringLiteral("設定ファイルに書き込めません。\r\n") + ini.path() + QStringLiteral("\r\n") + ini.errorString(),
                    MsgIcon::Error);
    };
    if (!ini.loaded()) // writing now would drop the lines that could not be read
        return failed();
    const Qt::WindowStates state = windowState();
    TopPlacement now;
    if (state & Qt::WindowMinimized) {
        // A maximized window that was minimized keeps the bounds stored earlier.
        now = state & Qt::WindowMaximized ? m_placed : normalBounds(y(), x(), height(), width());
        now.state = QStringLiteral("min");
    } else if (state & Qt::WindowMaximized) {
        now = normalBounds(gNormTop, gNormLeft, gNormHeight, gNormWidth);
        now.state = QStringLiteral("max");
    } else {
        now = normalBounds(y(), x(), height(), width());
    }
    // Only what this copy's user changed goes onto the file as it is now: another copy may have
    // saved its own place since this one started.
    TopPlacement placed = m_placed;
    placed.state = m_startState;
    for (const IniKey& k : placementToStore(storedPlacement(ini), placed, now))
        ini.writeString(k.section, k.key, k.value);
    if (!ini.save())
        failed();
}
