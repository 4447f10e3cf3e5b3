#pragma once
// The race card window: one race with its runners, ratings, marks and past runs, and on further
// tabs pedigree, results by condition, owners, training videos, mining data, indices, change
// information, odds and the result. Openers set the opening variables (racecard_dclr.h) and
// create it; it keeps the key of the race it loaded and reloads that race when another window
// refreshes it. While it is the active window the exports read it through the hand-over.
#include "platform/eventpump.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/stringgrid.h"
#include "racecard/card_header.h"
#include "racecard/card_openers.h"
#include "racecard/racekey.h"
#include "store/runcache.h"

#include <QHash>
#include <QPoint>
#include <QScopeGuard>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class StringGrid;
class StringGridModel;
class TPageControl;
class TStaticText;
class TTabSheet;
struct SubTabRace;

class TfrMain : public TMdiChild {
    Q_OBJECT
public:
    // Creates the card with its opener as owner and runs its creation (FormCreate), which reads
    // and empties the opening variables and loads the race.
    explicit TfrMain(QWidget* owner);
    ~TfrMain() override;

    // The race the card shows (empty before its first load).
    const RaceKey& raceKey() const { return m_key; }
    // The card shows the entries of a special registration.
    bool isToku() const { return m_toku; }
    // The odds table on show: "単複", "馬連", "馬単", "ワイド", "３連複" or "３連単".
    const QString& oddsKind() const { return m_oddsKind; }
    // A ↓/↑ move of this card is running.
    bool isMoving() const { return m_navigating; }

    // Reload the whole card.
    void Upd_Shutuba();
    // Choose the key and load the race: the opening variables while the card is being created or
    // moved by ↓/↑, else the card's own race.
    void Shutuba_shori();
    // Copy rows 1..mxidx of the runner grid into the rating engine's race-card arrays.
    void Set_ArrSbDsp(int mxidx);
    // Scroll a grid so that its last columns show.
    static void Scr_GridRight(StringGrid* Grid);
    // Enable or grey the card's own Close command.
    void Swt_SysClose(bool Enable);
    // Show the JRA-only controls for JyoCD 1..10, hide them otherwise.
    void Set_JraCtrl(const QString& JyoCD);
    // Fill the result tab for the card's race when the race has results.
    void RaceRes_shori();
    // The stored horse weights of the race into the runner grid.
    void Dsp_Race_taiju(const QString& yr, const QString& md, const QString& jc, const QString& rn);
    // Show or hide the odds tab's controls.
    void Swh_Odds_Ctrl(bool Show);

    // The sub tabs' loaders (frmain_subtabs.cpp): each fills its grid from the store, the runner
    // grid and the card's race.
    void Dsp_Ketto_List();
    void Dsp_Joken_List();
    void Dsp_Chokyo_List();
    void Dsp_Banusi_List();
    void Dsp_Mining_List();
    void Dsp_Change_Info();
    // The index tab: rebuild with a filter ("1" all, "2" same surface, "3" within 100 m too),
    // patch the columns that change from a runner grid (nothing of this window is used), sort.
    void Dsp_IdxList(const QString& flgCrs);
    void Upd_IdxList(const StringGrid* shuList, StringGrid* idxList);
    void Rfs_IdxList(const QString& flgCrs);
    void Srt_IdxList(int Col);
    // Checks an index-tab radio button as the card does itself: its handler rebuilds nothing.
    void Set_IdxRadio(QRadioButton* Button);
    void cboKakoClick();
    void rdbAllCrsClick();
    void rdbTgtCrsClick();
    void rdbRgeCrsClick();
    void stgIdxListDblClick();
    // A right-click on a training row keeps its video key in gOpnPopKey and offers its video.
    void stgSubList3MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // Event handlers.
    void FormActivate();
    void FormDeactivate();
    void btnCloseClick();
    void stgUmaListTopLeftChanged();
    void stgKakoTopLeftChanged();
    // ↓ and ↑: the next or the previous race of the day in place of this one.
    void btnFrwClick();
    void btnBkwClick();
    // The past-runs grid.
    void stgKakoDrawCell(StringGrid* Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                         QPainter& Canvas);
    void stgKakoMouseDown(Qt::MouseButton Button, int X, int Y);
    void stgKakoDblClick();
    void stgKakoMouseMove(int X, int Y);
    void pmnOpnShuClick();
    void btnGetJknClick();
    void btnResultClick();

    // Silks (frmain_silks.cpp): the side grid of the runners' silks and the fetch of them all.
    void Set_Fuku_Grid(int RowCount);
    void dgrFukuDrawCell(int ACol, int ARow, const QRect& Rect, QPainter& Canvas);
    void btnAllUpdClick();
    void btnFukuDataClick();
    // Videos and the course map (frmain_video.cpp).
    void btnPdkClick();
    void btnVtrClick();
    void pmnPlayVTRClick();
    void btnCrsDspClick();
    void btnCKGetClick();
    void pmnPlayCHVTRClick();
    // Openers (frmain_openers.cpp): what a double-click on a data cell of one of the card's grids
    // opens, by the table of card_openers.h. The grid's cell (col, row) is the clicked cell; the
    // index grid's user mark takes the grid's selected row.
    void Opn_Card_Cell(StringGrid* Grid, int ACol, int ARow);
    // The double-click handlers of the grids: the cell under the press before the double-click
    // must be a data cell; the runner grid, the sub grids but the training grid, the odds and the
    // result grid then act on their current cell, the others on the cell under the mouse.
    void Card_Grid_DblClick(StringGrid* Grid);
    // Odds and bet tabs, TARGET marks (frmain_odds.cpp).
    // Fetches the race's real-time odds, re-rates the runners, re-assigns the PC marks, refills
    // the bet tab and rebuilds the odds table in view.
    void Upd_OddsList();
    // Writes a race's line of its horse-mark file; the "frmMain" source reads this card's runner
    // grid. False after an error (shown in a box).
    bool Upd_TGY_File(const QString& yr, const QString& md, const QString& jc, const QString& rn, const QString& kai,
                      const QString& nch, const QString& yflg, const QString& yso);
    void rdbTanfukuClick();
    void rdbUmarenClick();
    void rdbUmatanClick();
    void rdbWideClick();
    void rdbRenhukuClick();
    void rdbRentanClick();
    void cboTargetChange();
    void stgOddsListSelectCell(int ACol, int ARow, bool& CanSelect);
    void btnOddsGetClick();
    void btnTgtMarkClick();
    void rbtnPCClick();
    void rbtnUSClick();

    // Header.
    QLabel* lbl_Date = nullptr;
    QLabel* lbl_RaceNum = nullptr;
    QLabel* lbl_h_time = nullptr;
    QLabel* lbl_Crs = nullptr;
    QLabel* lbl_WeBa = nullptr;
    QLabel* lbl_RaceName = nullptr;
    QLabel* lbl_biko = nullptr;
    QLabel* lbl_Cancel = nullptr;
    QLabel* lbl_Fid = nullptr;
    QLabel* lbl_colmode = nullptr;
    QLabel* lbl_tkbflg = nullptr;
    QLabel* lbl_ShName = nullptr;
    QPushButton* btnVtr = nullptr;
    QPushButton* btnOddsGet = nullptr;
    QPushButton* btnResult = nullptr;
    QPushButton* btnBkw = nullptr;
    QPushButton* btnFrw = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPdk = nullptr;
    QPushButton* btnCrsDsp = nullptr;
    QPushButton* btnTgtMark = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmnPlayVTR = nullptr;
    QAction* pmnOpnShu = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* pmnPlayCHVTR = nullptr;

    // Pages.
    TPageControl* pgcMain = nullptr;
    TTabSheet* tbsMain = nullptr;
    TTabSheet* tbsKetto = nullptr;
    TTabSheet* tbsKyori = nullptr;
    TTabSheet* tbsBnu = nullptr;
    TTabSheet* tbsChokyo = nullptr;
    TTabSheet* tbsMining = nullptr;
    TTabSheet* tbsIdx = nullptr;
    TTabSheet* tbsChange = nullptr;
    TTabSheet* tbsOdds = nullptr;
    TTabSheet* tbsResult = nullptr;

    // 出馬表.
    StringGrid* stgUmaList = nullptr;
    StringGrid* stgKako = nullptr;
    QProgressBar* prgExec = nullptr;
    QLabel* lbl_cls3f = nullptr;
    QLabel* lbl_ave3f = nullptr;
    QLabel* lbl_pos = nullptr;
    QLabel* lbl_pace = nullptr;
    TPageControl* pgcKaiFuku = nullptr;
    TTabSheet* tbsKaime = nullptr;
    TTabSheet* tbsFuku = nullptr;
    QLabel* lbl_Umaren = nullptr;
    QLabel* lbl_Umatan1 = nullptr;
    QLabel* lbl_Umatan2 = nullptr;
    QLabel* lbl_Renfuku = nullptr;
    StringGrid* stgUmaren = nullptr;
    StringGrid* stgUmatan1 = nullptr;
    StringGrid* stgUmatan2 = nullptr;
    StringGrid* stgRenfuku = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* rbtnPC = nullptr;
    QRadioButton* rbtnUS = nullptr;
    StringGrid* dgrFuku = nullptr;
    QPushButton* btnAllUpd = nullptr;

    // Sub tabs.
    StringGrid* stgSubList1 = nullptr;
    StringGrid* stgSubList2 = nullptr;
    StringGrid* stgSubList3 = nullptr;
    StringGrid* stgSubList4 = nullptr;
    StringGrid* stgSubList5 = nullptr;
    QPushButton* btnCKGet = nullptr;
    QPushButton* btnGetJkn = nullptr;
    QProgressBar* prgKyori = nullptr;
    QPushButton* btnFukuData = nullptr;
    StringGrid* stgIdxList = nullptr;
    QRadioButton* rdbAllCrs = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* rdbTgtCrs = nullptr;
    QRadioButton* rdbRgeCrs = nullptr;
    QComboBox* cboKako = nullptr;
    QLabel* lbl_SrCol = nullptr;
    QLabel* lbl_SrAsc = nullptr;

    // 変更情報.
    QLabel* lbl_Ch_HTime = nullptr;
    TStaticText* stxtBfTime = nullptr;
    QLabel* Label1 = nullptr;
    TStaticText* stxtAfTime = nullptr;
    QLabel* lbl_Ch_Crs = nullptr;
    TStaticText* stxtBfCrs = nullptr;
    QLabel* Label2 = nullptr;
    TStaticText* stxtAfCrs = nullptr;
    QLabel* lbl_Ch_Cancel = nullptr;
    StringGrid* stgCancel = nullptr;
    QLabel* lbl_Ch_Jky = nullptr;
    StringGrid* stgChange = nullptr;

    // オッズ.
    StringGrid* stgTanfuku = nullptr;
    StringGrid* stgWakuren = nullptr;
    StringGrid* stgOddsList = nullptr;
    StringGrid* stg_Kumi = nullptr;
    StringGrid* stg_Kumi2 = nullptr;
    QLabel* Label8 = nullptr;
    TStaticText* stxtOddsDate = nullptr;
    TStaticText* stxtKumi = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* rdbTanfuku = nullptr;
    QRadioButton* rdbUmaren = nullptr;
    QRadioButton* rdbUmatan = nullptr;
    QRadioButton* rdbWide = nullptr;
    QRadioButton* rdbRenhuku = nullptr;
    QRadioButton* rdbRentan = nullptr;
    QComboBox* cboTarget = nullptr;

    // レース結果.
    StringGrid* stgRList = nullptr;
    QListWidget* lstHarai = nullptr;
    QLabel* Label7 = nullptr;
    TStaticText* stxt3cnr = nullptr;
    QLabel* Label9 = nullptr;
    TStaticText* stxt4cnr = nullptr;
    QLabel* Label10 = nullptr;
    TStaticText* stxtMae = nullptr;
    QLabel* Label11 = nullptr;
    TStaticText* stxtAgari = nullptr;

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void connectKakoGrid();
    void Mov_Race(bool Forward);
    void Mov_Race_To(const QString& Next);
    void buildResultControls();
    void Dsp_JknSeiseki();
    void FormCreate();
    void FormClose();
    void Clr_RaceHeader();
    // Builds a local graded race card from the local opening variables.
    void Upd_Shutuba_Chi();
    // Fills the header from the race's month file; returns the race's lines read.
    RaceLines Dsp_RaceHeader(const QString& Caller, const RaceKey& Key);
    void Dsp_UmaList(const RaceKey& Key, const QString& JyokenCD5, const QString& GradeCD, const QString& JyuryoCD,
                     const QString& SyubetuCD, const QString& KigoCD, const QString& Ryakusyo6);
    void Set_OddsTarget();
    // The card's runner grid, past-runs grid and header labels as the exports read them.
    bool holdsHandOver() const;
    void publishHandOver();
    void withdrawHandOver();
    // 本体設定 changed the marks (`before`, the eight as they were): the grids show, and the
    // exports read, the marks as they are now.
    void marksChanged(const QStringList& before);
    // Pumps pending events without user input, at most every few tens of milliseconds.
    void pumpLoad();
    void setBetControlsVisible(bool on);
    void placeAnchored();
    void placePaceRow();
    // The painters, hints and events of the sub grids and the index tab.
    void buildSubTabs();
    // The card's race as the sub tabs' loaders read it.
    SubTabRace subTabRace() const;
    // Connects the double-click openers, the silks and the video and course-map commands.
    void connectCardCommands();
    void openHorse(const CardOpener& O, const StringGridModel& Src, int SrcRow, int RunnerRow);
    void openUserMark(StringGrid* Grid, int ARow);
    void playTrainingVideo(const QString& Key);
    // Odds and bet tabs: painters and handlers.
    void setupOddsAndBetTabs();
    void Dsp_Odds_Tanfuku();
    // Builds the odds table of a kind; the trio kinds for the axis horse of cboTarget item
    // TargetIndex.
    void Dsp_Odds_Table(const QString& Kind, int TargetIndex = 0);
    void oddsKindClick(const QString& Kind);
    void Dsp_Kaime(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
    void kaimeRadioClick(int PairRows);

    RaceKey m_key;
    // What each card keeps of its own, whatever another card does meanwhile.
    QString m_oddsKind;        // the odds table on show
    bool m_navigating = false; // a ↓/↑ reload runs: the header fill leaves the odds-tab controls alone
    bool m_idxRadioOn = true;  // false while the card sets its index-tab radio button itself
    bool m_toku = false;
    bool m_chiGrd = false;
    bool m_creating = false;
    int m_loading = 0; // loads and refreshes running: the card refuses to close meanwhile
    auto loadingScope()
    {
        ++m_loading;
        return qScopeGuard([this] { --m_loading; });
    }
    bool m_sysClose = true;
    bool m_closed = false; // closed by the user while a loop of its own pumps events
    eventpump::Throttled m_pump{25, false};
    // The store files of the loads, kept for the next reload (shared by every open card).
    StoreCacheKeep m_storeCache;
    QWidget* m_body = nullptr;
    QSize m_anchorSize;
    // The past-runs grid: where the last press fell (for the double-click after it) and the cell
    // whose hint shows.
    QPoint m_kakoDown{-1, -1};
    QPoint m_kakoHintCell{-1, -1};
    // Where the last press on the index grid fell: the double-click after it acts on that cell.
    QPoint m_idxDown{-1, -1};
    // Where the last press on each opener grid fell (for the double-click after it).
    QHash<const StringGrid*, QPoint> m_gridDown;
};
