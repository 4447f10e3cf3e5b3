/*
 * Fetches race-day real-time data and writes it into the store. Each public routine wraps its body
 * in guarded(), picks a RealTimeRules preset and hands read() a data spec, a key and a handler.
 * read() opens the real-time read, readLoop() pulls records and passes each one to the handler,
 * and read() then closes the read. Handlers check the two-letter record type, parse the record
 * into the shared typed buffers (gO1Rec, gSERec and so on), and pass fields cut by Cut to the
 * store writers or line patches. Field positions are resolved once, through function-local
 * statics.
 */
#include "app/realtime.h"

#include "app/globals.h"
#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/msgbox.h"
#include "store/glb_dclr.h"

#include <algorithm>

// How one routine treats its reads: what it passes silently, what it shows, and what it does
// with a record of a type it does not handle.
struct RealTimeRules {
    bool storeOpen = true;         // the open's result goes to gRTOpenRet
    bool quietMaintenance = false; // an open answering -504 shows nothing
    bool quietOpen = false;        // no open result is shown
    bool readMessages = false;     // damaged files, failed downloads and unknown read codes are shown
    bool closeMessage = false;     // a failed JVClose is shown
    bool skipOthers = false;       // another type passes the rest of its file over (JVSkip)
    int buffer = 15000;            // size passed to JVRead
};

namespace {

void error(const QString& text)
{
    // The box is shown with no parent widget.
    showMessage(nullptr, kAppCaption, text, MsgIcon::Error);
}

// Half-width spaces off both ends.
QByteArray trimSpaces(const QByteArray& s)
{
    // Both ends move inward, so an all-space or empty input leaves b equal to e and gives an empty
    // array; "  ab " gives "ab".
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.mid(b, e - b);
}

// A field of a typed record buffer, resolved once. Layout positions count from the byte after
// the two-letter record type.
struct Cut {
    Field f;
    // Takes the first field that fieldsOf finds for the name, so each Cut holds one resolved
    // Field.
    Cut(const Layout& l, const char* name) : f(fieldsOf(l, {name}).front()) {}
    // Copies f.width bytes starting one past posAt(i); i picks the occurrence of a repeated field,
    // and 0 is used for a single field.
    QByteArray raw(const char* data, int i = 0) const { return QByteArray(data + f.posAt(i) + 1, f.width); }
    // The field without half-width spaces at either end, as Unicode text.
    QString operator()(const char* data, int i = 0) const { return Cnv_SJIS_Uni(trimSpaces(raw(data, i))); }
    // The field as delivered, for exact comparisons.
    QString exact(const char* data) const { return QString::fromLatin1(raw(data)); }
};

// The head of the race-keyed records; RA, SE, HR and the odds share its positions.
struct RaceHead {
    Cut dataKubun{RA_Layout(), "DataKubun"};
    Cut year{RA_Layout(), "Year"};
    Cut monthDay{RA_Layout(), "MonthDay"};
    Cut jyoCD{RA_Layout(), "JyoCD"};
    Cut raceNum{RA_Layout(), "RaceNum"};
};
const RaceHead& head()
{
    // Built on first use and shared by every routine, so the RA layout is looked up only once.
    static const RaceHead h;
    return h;
}

bool is(const QByteArray& rec, const char* type)
{
    // A record shorter than two bytes matches no type.
    return rec.size() >= 2 && rec[0] == type[0] && rec[1] == type[1];
}

// Shift-JIS text cut to at most `width` bytes at a character boundary.
QString cutTo(const QByteArray& s, int width)
{
    // Cutting at a cp932 boundary keeps a double-byte character from being split at the width.
    return Cnv_SJIS_Uni(s.left(cp932::boundaryAtOrBefore(s.constData(), s.size(), width)));
}

// A jockey's short name for the runner lines: the stored jockey's short name, or for a code
// without a stored jockey the notice's full name cut to the short name's 8 bytes.
QString shortName(const QString& code, const QByteArray& fullName)
{
    static const Field ks = KS_Layout().field(QStringLiteral("KisyuRyakusyo"));
    // The KS field is resolved once, on the first call. An empty line from Fnd_KS_Rec counts as no
    // stored jockey for the code, and the full name is used instead.
    const QByteArray line = Fnd_KS_Rec(code);
    if (!line.isEmpty())
        return Cnv_SJIS_Uni(Trm_Ansi_Both(cutField(line, ks)));
    return cutTo(Trm_Ansi_Both(fullName), 8);
}

// "0123" is 12.3; empty for no odds.
QString oddsText(const QByteArray& odds)
{
    // A zero or unreadable value (strToIntDef defaults to 0) means no odds. For "0123", the whole
    // value is 123, left(3) "012" gives 12 and mid(3,1) "3" gives 3, so the result is "12.3".
    if (numfmt::strToIntDef(odds, 0) == 0)
        return QString();
    return QString::number(numfmt::strToIntDef(odds.left(3), 0)) + u'.'
           + QString::number(numfmt::strToIntDef(odds.mid(3, 1), 0));
}

constexpr RealTimeRules kOddsRules{.skipOthers = true};
// kOddsMore and kTrifecta leave gRTOpenRet as the first odds open set it, and they still skip
// other record types.
constexpr RealTimeRules kOddsMore{.storeOpen = false, .skipOthers = true};
// The three-way ordered odds records get the largest buffer of all the presets.
constexpr RealTimeRules kTrifecta{.storeOpen = false, .skipOthers = true, .buffer = 85000};
// Results stay silent on a maintenance answer but show read and close failures.
constexpr RealTimeRules kResults{.quietMaintenance = true, .readMessages = true, .closeMessage = true};
constexpr RealTimeRules kWin5{.skipOthers = true};
// Data-mining reads use a 500-byte buffer and do not skip other record types.
constexpr RealTimeRules kMining{.readMessages = true, .closeMessage = true, .buffer = 500};
constexpr RealTimeRules kWeights{.readMessages = true, .closeMessage = true, .skipOthers = true};
constexpr RealTimeRules kNotices{.readMessages = true, .closeMessage = true};
// Lookups still store the open result in gRTOpenRet, but they show no open, read or close failure.
constexpr RealTimeRules kLookup{.quietOpen = true};

} // namespace

void RealTimeUpdates::guarded(const std::function<void()>& body)
{
    // Only std::exception is caught here; when the exception is thrown while records are read,
    // read() has already closed its read before it rethrew.
    try {
        body();
    } catch (const std::exception& e) {
        error(QStringLiteral("データの更新に失敗したため、処理を中止します。\r\n") + QString::fromUtf8(e.what()));
    }
}

int RealTimeUpdates::read(const RealTimeRules& rules, const QString& spec, const QString& key, const Handler& handle)
{
    // Without the data folder the settings name, nothing is stored anywhere: as if no data came.
    if (!gMissingDataDir.isEmpty()) {
        // Returning 0 looks like a clean close, so callers that chain reads on 0 go on, and each
        // of their later reads also returns at once from here.
        if (rules.storeOpen)
            gRTOpenRet = TJVLink::NoData;
        return 0;
    }
    const int rc = m_jv.JVRTOpen(spec, key);
    if (rules.storeOpen)
        gRTOpenRet = rc;
    if (rc == 0) {
        try {
            readLoop(rules, handle);
        } catch (...) {
            m_jv.JVClose(); // no read is left open
            throw;
        }
    } else if (rc != TJVLink::NoData && !rules.quietOpen && !(rules.quietMaintenance && rc == TJVLink::Maintenance)) {
        // A no-data answer is never shown, and a maintenance answer is quiet only under
        // quietMaintenance.
        error(QStringLiteral("JVOpenエラー：") + QString::number(rc));
    }
    // JVClose runs after a failed open too, and its result is what read() returns.
    const int closed = m_jv.JVClose();
    if (closed != 0 && rules.closeMessage)
        error(QStringLiteral("JVCloseエラー：") + QString::number(closed));
    return closed;
}

void RealTimeUpdates::readLoop(const RealTimeRules& rules, const Handler& handle)
{
    QByteArray buff;
    QString filename;
    int size = rules.buffer;
    for (;;) {
        // Each call refills buff and filename; a positive result is the length of the record now
        // in buff.
        const int rc = m_jv.JVRead(buff, size, filename);
        if (rc > 0) {
            const Take t = handle(buff, rc);
            // Stop ends the loop at once, and read() then closes the read with the rest of it
            // unread.
            if (t == Take::Stop)
                return;
            // Under skipOthers, an unhandled record type skips the rest of its file; otherwise the
            // loop reads the next record.
            if (t == Take::Other && rules.skipOthers)
                m_jv.JVSkip();
            continue;
        }
        QString text;
        switch (rc) {
        case 0:
            return;
        case TJVLink::NoData:
        // No data yet and downloading both mean read again, so the loop keeps polling JVRead until
        // another code arrives.
        case TJVLink::Downloading:
            continue;
        case TJVLink::FileSizeError:
            text = filename + QStringLiteral("のサイズに異常があります。");
            break;
        case TJVLink::FileDataError:
            text = filename + QStringLiteral("のデータに異常があります。");
            break;
        case TJVLink::DownloadFailed:
            text = QStringLiteral("データのダウンロードに失敗しました。");
            break;
        default:
            // A code the loop does not know ends it, as a failed download does.
            text = QStringLiteral("JVReadエラー：") + QString::number(rc);
            break;
        }
        // Every error code ends the loop, but the box is shown only under readMessages.
        if (rules.readMessages)
            error(text);
        return;
    }
}

void RealTimeUpdates::Update_Race_Odds(StringGridModel* stgR, const QString& flg, const QString& yr, const QString& md,
                                       const QString& jcd, const QString& rnm)
{
    guarded([&] {
        static const Cut win(O1_Layout(), "OddsTansyo");
        const RaceHead& h = head();
        // yr + md + jcd + rnm is the race key for all three odds reads.
        const QString key = yr + md + jcd + rnm;
        // The odds writers take the race of the record.
        auto store = [&h](const char* data, WriteResult (*writer)(const QString&, const QString&, const QString&,
                                                                  const QString&)) {
            // The writer's race fields come from the record's own race head, taken exactly as
            // delivered.
            writer(h.year.exact(data), h.monthDay.exact(data), h.jyoCD.exact(data), h.raceNum.exact(data));
        };
        bool arrived = false;
        int closed = read(kOddsRules, QStringLiteral("0B30"), key, [&](const QByteArray& rec, int len) {
            if (is(rec, "O1")) {
                if (!Set_O1_Rec(rec, len, gO1Rec))
                    return Take::Taken;
                // Each win-odds entry is 8 bytes: the horse number in bytes 0-1, the odds in 2-5
                // and the popularity in 6-7. The first blank horse number ends the list.
                for (int i = 0; i < win.f.count; ++i) {
                    const QByteArray entry = win.raw(gO1Rec.Data, i);
                    const QByteArray umaban = trimSpaces(entry.left(2));
                    if (umaban.isEmpty())
                        break;
                    Upd_SE_Odds(yr, md, jcd, rnm, Cnv_SJIS_Uni(umaban), Cnv_SJIS_Uni(trimSpaces(entry.mid(2, 4))),
                                Cnv_SJIS_Uni(trimSpaces(entry.mid(6, 2))));
                    // arrived is set only when at least one runner was patched, and it alone
                    // decides whether the race card is refilled.
                    arrived = true;
                }
                // The O1 record is stored even when no entry was patched.
                store(gO1Rec.Data, OdTanHukADD);
            } else if (is(rec, "O2")) {
                if (Set_O2_Rec(rec, len, gO2Rec))
                    store(gO2Rec.Data, OdUrenADD);
            } else if (is(rec, "O3")) {
                if (Set_O3_Rec(rec, len, gO3Rec))
                    store(gO3Rec.Data, OdWideADD);
            } else if (is(rec, "O4")) {
                if (Set_O4_Rec(rec, len, gO4Rec))
                    store(gO4Rec.Data, OdUtanADD);
            } else {
                return Take::Other;
            }
            return Take::Taken;
        });
        // 0B35 is read only when the 0B30 read closed cleanly, and 0B36 only when 0B35 also closed
        // cleanly.
        if (closed == 0) {
            closed = read(kOddsMore, QStringLiteral("0B35"), key, [&](const QByteArray& rec, int len) {
                if (!is(rec, "O5"))
                    return Take::Other;
                if (Set_O5_Rec(rec, len, gO5Rec))
                    store(gO5Rec.Data, OdSanrenADD);
                return Take::Taken;
            });
        }
        if (closed == 0) {
            read(kTrifecta, QStringLiteral("0B36"), key, [&](const QByteArray& rec, int len) {
                if (!is(rec, "O6"))
                    return Take::Other;
                if (Set_O6_Rec(rec, len, gO6Rec))
                    store(gO6Rec.Data, OdSantanADD);
                return Take::Taken;
            });
        }
        if (flg == u"frmMain") {
            const int count = Count_SE_Uma(yr, md, jcd, rnm);
            // Both arrays are sized to the stored runner count even when no odds arrived, so the
            // card has one slot per runner either way.
            gCardOdds.resize(count);
            gCardNinki.resize(count);
            if (arrived)
                raceCardOdds(stgR, yr, md, jcd, rnm);
        }
    });
}

void RealTimeUpdates::raceCardOdds(StringGridModel* stgR, const QString& yr, const QString& md, const QString& jcd,
                                   const QString& rnm)
{
    struct SeCuts {
        const Layout& l = SE_Layout();
        KeyFields raceKey = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"});
        Field year = l.field(QStringLiteral("Year")), monthDay = l.field(QStringLiteral("MonthDay")),
              jyoCD = l.field(QStringLiteral("JyoCD")), raceNum = l.field(QStringLiteral("RaceNum")),
              umaban = l.field(QStringLiteral("Umaban")), bamei = l.field(QStringLiteral("Bamei")),
              iJyoCD = l.field(QStringLiteral("IJyoCD")), odds = l.field(QStringLiteral("Odds")),
              ninki = l.field(QStringLiteral("Ninki"));
    };
    // Resolved once; raceKey compares the four race fields of a line against the key built by
    // joinKey.
    static const SeCuts f;
    auto text = [](const QByteArray& line, const Field& field) { return Cnv_SJIS_Uni(trimSpaces(cutField(line, field))); };

    // The race's runners with a horse number, in file order, then stably by that number.
    const QByteArray bytes = readStoreFile(Mk_SE_Path(yr, md, jcd));
    const QByteArray key = joinKey({yr, md, jcd, rnm});
    QByteArrayList lines;
    forEachLine(bytes.constData(), bytes.size(), f.l.lineLen(), [&](const char* p, qsizetype len) {
        QByteArray line(p, len);
        // Lines of other races, and lines whose horse number is "00", are dropped.
        if (keyEquals(p, len, f.raceKey, key) && cutField(line, f.umaban) != "00")
            lines.append(line);
        return true;
    });
    auto number = [&](const QByteArray& line) { return numfmt::strToIntDef(trimSpaces(cutField(line, f.umaban)), 0); };
    // stable_sort keeps file order among equal numbers, and a number that does not parse counts as
    // 0 and sorts first.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const QByteArray& a, const QByteArray& b) { return number(a) < number(b); });

    // The rows stop at whichever is shorter, the sorted lines or the arrays sized by Count_SE_Uma,
    // so no index runs past either one.
    const int rows = int(std::min<qsizetype>(lines.size(), gCardOdds.size()));
    for (int i = 0; i < rows; ++i) {
        const QByteArray& line = lines[i];
        const QString iJyo = text(line, f.iJyoCD);
        const QString odds = oddsText(trimSpaces(cutField(line, f.odds)));
        gCardNinki[i] = text(line, f.ninki);
        // A stored IJyoCD of 1 shows 取消, and 2 or 3 shows 除外, before any odds are looked at.
        if (iJyo == u"1") {
            gCardOdds[i] = QStringLiteral("取消");
        } else if (iJyo == u"2" || iJyo == u"3") {
            gCardOdds[i] = QStringLiteral("除外");
        } else if (!odds.isEmpty()) {
            gCardOdds[i] = odds;
        } else {
            // No odds: a runner scratched or excluded today has a notice; its line learns it now.
            const QString y = text(line, f.year), m = text(line, f.monthDay), j = text(line, f.jyoCD),
                          r = text(line, f.raceNum), u = text(line, f.umaban);
            // Chk_KesiJo_Uma opens its own 0B14 read for each such runner; by this point the odds
            // reads are already closed.
            const QString status = Chk_KesiJo_Uma(y, m, j, r, u);
            if (status == u"1" || status == u"2")
                Upd_SE_IJyoCD(y, m, j, r, u, text(line, f.bamei), status);
            // With no notice, or with a notice of another kind, the runner shows "0.0".
            gCardOdds[i] = status == u"1"   ? QStringLiteral("取消")
                           : status == u"2" ? QStringLiteral("除外")
                                            : QStringLiteral("0.0");
        }
        if (stgR) {
            // Grid row i + 1 holds runner i, with the odds in column 16 and the popularity in
            // column 17.
            stgR->setCells(16, i + 1, gCardOdds[i]);
            stgR->setCells(17, i + 1, gCardNinki[i]);
        }
    }
}

void RealTimeUpdates::raceResults(const QString& yr, const QString& md, const QString& jcd, const QString& rnm,
                                  bool cancelOnly)
{
    guarded([&] {
        const RaceHead& h = head();
        // The read is keyed by day, and the handler keeps only the records whose race head matches
        // all four arguments exactly.
        read(kResults, QStringLiteral("0B12"), yr + md, [&](const QByteArray& rec, int len) {
            const char* data = nullptr;
            if (is(rec, "RA"))
                data = Set_RA_Rec(rec, len, gRARec) ? gRARec.Data : nullptr;
            else if (is(rec, "SE"))
                data = Set_SE_Rec(rec, len, gSERec) ? gSERec.Data : nullptr;
            else if (is(rec, "HR"))
                data = Set_HR_Rec(rec, len, gHRRec) ? gHRRec.Data : nullptr;
            else
                return Take::Other;
            // A record that failed to parse leaves data null and is passed over, just like a
            // record of another race.
            if (!data || h.jyoCD.exact(data) != jcd || h.year.exact(data) != yr || h.monthDay.exact(data) != md
                || h.raceNum.exact(data) != rnm)
                return Take::Taken;
            const QString kubun = h.dataKubun(data);
            const bool payout = is(rec, "HR");
            // In cancellation mode, only DataKubun 9 is taken, for any of the three types.
            // Otherwise payouts always pass, while race and runner lines need 3, 4, 5, 6 or 9.
            const bool take = cancelOnly ? kubun == u"9"
                                         : payout || QStringList{"3", "4", "5", "6", "9"}.contains(kubun);
            if (!take)
                return Take::Taken;
            // A real-time read knows no newer file than the one it reads.
            const Delivery delivery{m_jv.m_CurrentFileTimeStamp().trimmed(), QString()};
            if (payout)
                HarModADD();
            else if (is(rec, "RA"))
                RGaiyoADD(h.jyoCD.exact(data), delivery);
            else
                RShosaADD(h.jyoCD.exact(data), delivery);
            return Take::Taken;
        });
    });
}

void RealTimeUpdates::Update_Race_sokuho(const QString& yr, const QString& md, const QString& jcd, const QString& rnm)
{
    raceResults(yr, md, jcd, rnm, false);
}

void RealTimeUpdates::Update_Cancel_Race(const QString& yr, const QString& md, const QString& jcd, const QString& rnm)
{
    raceResults(yr, md, jcd, rnm, true);
}

void RealTimeUpdates::Update_Win5_Info(const QString& yr, const QString& md)
{
    guarded([&] {
        static const Cut year(WF_Layout(), "Year"), monthDay(WF_Layout(), "MonthDay");
        // The WIN5 writer gets the day from the record, not from yr and md.
        read(kWin5, QStringLiteral("0B51"), yr + md, [&](const QByteArray& rec, int len) {
            if (!is(rec, "WF"))
                return Take::Other;
            if (Set_WF_Rec(rec, len, gWFRec))
                WinFivADD(year.exact(gWFRec.Data), monthDay.exact(gWFRec.Data));
            return Take::Taken;
        });
    });
}

void RealTimeUpdates::Update_Data_Mining(const QString& yr, const QString& md, const QString& mflg)
{
    guarded([&] {
        // Any mflg other than "TIME", an empty one included, reads 0B17.
        const QString spec = mflg == u"TIME" ? QStringLiteral("0B13") : QStringLiteral("0B17");
        read(kMining, spec, yr + md, [&](const QByteArray& rec, int len) {
            // Either record type may arrive under either spec, and each type goes to its own
            // writer.
            if (is(rec, "DM")) {
                if (Set_DM_Rec(rec, len, gDMRec))
                    TimeDmADD();
            } else if (is(rec, "TM")) {
                if (Set_TM_Rec(rec, len, gTMRec))
                    CompDmADD();
            } else {
                return Take::Other;
            }
            return Take::Taken;
        });
    });
}

void RealTimeUpdates::Update_Race_taiju(const QString& yr_str, const QString& md_str)
{
    guarded([&] {
        struct WhCuts {
            Cut jyoCD{WH_Layout(), "JyoCD"}, raceNum{WH_Layout(), "RaceNum"}, umaban{WH_Layout(), "Umaban"},
                bamei{WH_Layout(), "Bamei"}, baTaijyu{WH_Layout(), "BaTaijyu"}, zogenFugo{WH_Layout(), "ZogenFugo"},
                zogenSa{WH_Layout(), "ZogenSa"};
        };
        static const WhCuts c;
        read(kWeights, QStringLiteral("0B11"), yr_str + md_str, [&](const QByteArray& rec, int len) {
            if (!is(rec, "WH"))
                return Take::Other;
            if (!Set_WH_Rec(rec, len, gWHRec))
                return Take::Taken;
            const char* d = gWHRec.Data;
            // The runner fields repeat c.umaban.f.count times. The race place and number come from
            // the first occurrence, and the first empty horse name ends the runners.
            for (int i = 0; i < c.umaban.f.count; ++i) {
                const QString bamei = c.bamei(d, i);
                if (bamei.isEmpty())
                    break;
                // The day comes from the caller's yr_str and md_str, not from the record.
                Upd_SE_BaTaijyu(yr_str, md_str, c.jyoCD(d), c.raceNum(d), c.umaban(d, i), bamei, c.baTaijyu(d, i),
                                c.zogenFugo(d, i), c.zogenSa(d, i));
            }
            return Take::Taken;
        });
    });
}

namespace {

// The fields of the event notices that the patches take.
struct NoticeCuts {
    const Layout& we = WE_Layout();
    const Layout& av = AV_Layout();
    const Layout& jc = JC_Layout();
    const Layout& tc = TC_Layout();
    const Layout& cc = CC_Layout();
    Cut weYear{we, "Year"}, weMonthDay{we, "MonthDay"}, weJyoCD{we, "JyoCD"}, weHappyo{we, "HappyoTime"},
        weTenko{we, "TenkoCD"}, weSiba{we, "SibaBabaCD"}, weDirt{we, "DirtBabaCD"};
    Cut avKubun{av, "DataKubun"}, avYear{av, "Year"}, avMonthDay{av, "MonthDay"}, avJyoCD{av, "JyoCD"},
        avRaceNum{av, "RaceNum"}, avUmaban{av, "Umaban"}, avBamei{av, "Bamei"};
    Cut jcYear{jc, "Year"}, jcMonthDay{jc, "MonthDay"}, jcJyoCD{jc, "JyoCD"}, jcRaceNum{jc, "RaceNum"},
        jcUmaban{jc, "Umaban"}, jcBamei{jc, "Bamei"}, jcFutan{jc, "Futan"}, jcKisyuCode{jc, "KisyuCode"},
        jcKisyuName{jc, "KisyuName"}, jcMinarai{jc, "MinaraiCD"}, jcFutanBefore{jc, "FutanBefore"},
        jcKisyuCodeBefore{jc, "KisyuCodeBefore"}, jcKisyuNameBefore{jc, "KisyuNameBefore"},
        jcMinaraiBefore{jc, "MinaraiCDBefore"};
    Cut tcYear{tc, "Year"}, tcMonthDay{tc, "MonthDay"}, tcJyoCD{tc, "JyoCD"}, tcRaceNum{tc, "RaceNum"},
        tcHasso{tc, "HassoTime"}, tcHassoBefore{tc, "HassoTimeBefore"};
    Cut ccYear{cc, "Year"}, ccMonthDay{cc, "MonthDay"}, ccJyoCD{cc, "JyoCD"}, ccRaceNum{cc, "RaceNum"},
        ccKyori{cc, "Kyori"}, ccTrack{cc, "TrackCD"}, ccKyoriBefore{cc, "KyoriBefore"},
        ccTrackBefore{cc, "TrackCDBefore"};
};

const NoticeCuts& notice()
{
    // Built on first use; the Layout references inside it are taken from the layout functions when
    // it is built.
    static const NoticeCuts c;
    return c;
}

// Two-byte halves, each without spaces, joined ("hhmm" of a time).
QString halves(const QByteArray& s)
{
    // " 930" gives "9" + "30", that is "930"; any bytes past the fourth are ignored.
    return Cnv_SJIS_Uni(trimSpaces(s.left(2)) + trimSpaces(s.mid(2, 2)));
}

// Year, MonthDay, JyoCD, RaceNum, Umaban, DataKubun of an AV notice in gAVRec.
QString scratchKey(const NoticeCuts& c)
{
    const char* d = gAVRec.Data;
    // Joins the trimmed fields with no separator; Chk_KesiJo_Uma builds its wanted key the same
    // way from its arguments.
    return c.avYear(d) + c.avMonthDay(d) + c.avJyoCD(d) + c.avRaceNum(d) + c.avUmaban(d);
}

} // namespace

void RealTimeUpdates::Update_Kaisai_joho(const QString& yr_str, const QString& md_str)
{
    guarded([&] {
        const NoticeCuts& c = notice();
        read(kNotices, QStringLiteral("0B14"), yr_str + md_str, [&](const QByteArray& rec, int len) {
            if (is(rec, "WE")) {
                if (!Set_WE_Rec(rec, len, gWERec))
                    return Take::Taken;
                const char* d = gWERec.Data;
                // Only bytes 4 to 7 of the HappyoTime field go through halves.
                Upd_RA_TenkoBaba(c.weYear(d), c.weMonthDay(d), halves(c.weHappyo.raw(d).mid(4, 4)), c.weJyoCD(d),
                                 c.weTenko(d), c.weSiba(d), c.weDirt(d));
            } else if (is(rec, "AV")) {
                if (!Set_AV_Rec(rec, len, gAVRec))
                    return Take::Taken;
                const char* d = gAVRec.Data;
                // The notice's DataKubun is passed as the status, in the same way raceCardOdds
                // passes a notice's status.
                Upd_SE_IJyoCD(c.avYear(d), c.avMonthDay(d), c.avJyoCD(d), c.avRaceNum(d), c.avUmaban(d), c.avBamei(d),
                              c.avKubun(d));
            } else if (is(rec, "JC")) {
                if (!Set_JC_Rec(rec, len, gJCRec))
                    return Take::Taken;
                const char* d = gJCRec.Data;
                // The notice names the jockeys in full; the runner lines hold the short names.
                const QString codeBefore = c.jcKisyuCodeBefore(d), code = c.jcKisyuCode(d);
                // Each jockey, before and after the change, gets a short name looked up by its own
                // code.
                Upd_SE_Kisyu(c.jcYear(d), c.jcMonthDay(d), c.jcJyoCD(d), c.jcRaceNum(d), c.jcUmaban(d), c.jcBamei(d),
                             c.jcFutanBefore(d), codeBefore, shortName(codeBefore, c.jcKisyuNameBefore.raw(d)),
                             c.jcMinaraiBefore(d), c.jcFutan(d), code, shortName(code, c.jcKisyuName.raw(d)),
                             c.jcMinarai(d));
            } else if (is(rec, "TC")) {
                if (!Set_TC_Rec(rec, len, gTCRec))
                    return Take::Taken;
                const char* d = gTCRec.Data;
                // Both post times go through halves, the one before the change first and the new
                // one second.
                Upd_RA_HassoTime(c.tcYear(d), c.tcMonthDay(d), c.tcJyoCD(d), c.tcRaceNum(d),
                                 halves(c.tcHassoBefore.raw(d)), halves(c.tcHasso.raw(d)));
            } else if (is(rec, "CC")) {
                if (!Set_CC_Rec(rec, len, gCCRec))
                    return Take::Taken;
                const char* d = gCCRec.Data;
                Upd_RA_Course(c.ccYear(d), c.ccMonthDay(d), c.ccJyoCD(d), c.ccRaceNum(d), c.ccKyoriBefore(d),
                              c.ccTrackBefore(d), c.ccKyori(d), c.ccTrack(d));
            } else {
                return Take::Other;
            }
            return Take::Taken;
        });
    });
}

QString RealTimeUpdates::Chk_KesiJo_Day(const QString& yr, const QString& md)
{
    const NoticeCuts& c = notice();
    QString out;
    // Every AV record of the day is read, with no early stop.
    read(kLookup, QStringLiteral("0B14"), yr + md, [&](const QByteArray& rec, int len) {
        if (!is(rec, "AV"))
            return Take::Other;
        if (Set_AV_Rec(rec, len, gAVRec)) {
            const QString kubun = c.avKubun(gAVRec.Data);
            // Only scratchings and exclusions are collected, each as its key followed by its
            // DataKubun, with nothing between the groups.
            if (kubun == u"1" || kubun == u"2")
                out += scratchKey(c) + kubun;
        }
        return Take::Taken;
    });
    return out;
}

QString RealTimeUpdates::Chk_KesiJo_Uma(const QString& yr, const QString& md, const QString& jcd, const QString& rnm,
                                        const QString& umaban)
{
    const NoticeCuts& c = notice();
    const QString wanted = yr + md + jcd + rnm + umaban;
    QString status;
    read(kLookup, QStringLiteral("0B14"), yr + md, [&](const QByteArray& rec, int len) {
        if (!is(rec, "AV"))
            return Take::Other;
        // A record that fails to parse, or that names another runner, is passed over.
        if (!Set_AV_Rec(rec, len, gAVRec) || scratchKey(c) != wanted)
            return Take::Taken;
        status = c.avKubun(gAVRec.Data);
        // The first matching notice gives the status, and Stop ends the read; read() still closes
        // it afterwards.
        return Take::Stop;
    });
    return status;
}
