#include "store/patches.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/entries.h"
#include "store/paths.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <cstring>

namespace {

// What a patch does with one line, and whether the scan goes on.
enum Step { Next = 0, Write = 1, Stop = 2, WriteStop = Write | Stop };

// Hands every whole line of the file to patch(stored, line): stored points at the line's bytes
// (line length with CR LF), and for a Write step `line` holds the new line, which is written back
// when it differs. A torn last line is never touched; broken lines before it are mended first.
// Nothing happens for a missing file.
template <class Fn>
void patchLines(const QString& path, int lineLen, Fn&& patch)
{
    patchStoreLines(path, lineLen, [&patch](const char* stored, QByteArray& line) {
        const int step = patch(stored, line);
        return LinePatch{(step & Write) != 0, (step & Stop) != 0};
    });
}

// A new field value: the text in Shift-JIS without blanks at either end, padded with spaces to
// the field's width; a longer value is cut at a character boundary so the line keeps its length.
struct Put {
    Field f;
    QString value;
};

void put(QByteArray& line, const Put& p)
{
    QByteArray v = Pad_Ansi_Right(Cnv_Uni_SJIS(p.value), p.f.width);
    if (v.size() > p.f.width) {
        v.truncate(cp932::boundaryAtOrBefore(v.constData(), v.size(), p.f.width));
        v.append(p.f.width - v.size(), ' ');
    }
    std::memcpy(line.data() + p.f.pos - 1, v.constData(), static_cast<size_t>(p.f.width));
}

// The stored line with the new values.
QByteArray patched(const char* stored, int lineLen, std::initializer_list<Put> puts)
{
    QByteArray line(stored, lineLen);
    for (const Put& p : puts)
        put(line, p);
    return line;
}

bool byteIs(const char* line, const Field& f, char c)
{
    return line[f.pos - 1] == c;
}

// A card of the race day: entries ("1") or the race card ("2"), not yet results.
bool isCard(const char* line, const Field& dataKubun)
{
    return byteIs(line, dataKubun, '1') || byteIs(line, dataKubun, '2');
}

// The notice's date and racecourse become path parts or select a file: they must be plain codes.
bool plausible(const QString& Year, const QString& MonthDay, const QString& JyoCD)
{
    return storepath::isCode(Year) && storepath::isCode(MonthDay) && storepath::isCode(JyoCD);
}

Field fieldOf(const Layout& l, const char* name)
{
    return fieldsOf(l, {name}).front();
}

struct SePatchFields {
    const Layout& l = SE_Layout();
    int lineLen = l.lineLen();
    KeyFields raceKey = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"});
    KeyFields runnerKey = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum", "Umaban"});
    Field dataKubun = fieldOf(l, "DataKubun");
    Field bamei = fieldOf(l, "Bamei");
    Field odds = fieldOf(l, "Odds");
    Field ninki = fieldOf(l, "Ninki");
    Field baTaijyu = fieldOf(l, "BaTaijyu");
    Field zogenFugo = fieldOf(l, "ZogenFugo");
    Field zogenSa = fieldOf(l, "ZogenSa");
    Field iJyoCD = fieldOf(l, "IJyoCD");
    Field futan = fieldOf(l, "Futan");
    Field futanBefore = fieldOf(l, "FutanBefore");
    Field kisyuCode = fieldOf(l, "KisyuCode");
    Field kisyuCodeBefore = fieldOf(l, "KisyuCodeBefore");
    Field kisyuRyakusyo = fieldOf(l, "KisyuRyakusyo");
    Field kisyuRyakusyoBefore = fieldOf(l, "KisyuRyakusyoBefore");
    Field minaraiCD = fieldOf(l, "MinaraiCD");
    Field minaraiCDBefore = fieldOf(l, "MinaraiCDBefore");
    Field trackCD = fieldOf(l, "TrackCD");
    Field kyori = fieldOf(l, "Kyori");
};

const SePatchFields& SE()
{
    static const SePatchFields f;
    return f;
}

struct RaFields {
    const Layout& l = RA_Layout();
    int lineLen = l.lineLen();
    KeyFields raceKey = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"});
    KeyFields dayKey = fieldsOf(l, {"Year", "MonthDay", "JyoCD"});
    Field dataKubun = fieldOf(l, "DataKubun");
    Field kyori = fieldOf(l, "Kyori");
    Field kyoriBefore = fieldOf(l, "KyoriBefore");
    Field trackCD = fieldOf(l, "TrackCD");
    Field trackCDBefore = fieldOf(l, "TrackCDBefore");
    Field hassoTime = fieldOf(l, "HassoTime");
    Field hassoTimeBefore = fieldOf(l, "HassoTimeBefore");
    Field tenkoCD = fieldOf(l, "TenkoCD");
    Field sibaBabaCD = fieldOf(l, "SibaBabaCD");
    Field dirtBabaCD = fieldOf(l, "DirtBabaCD");
};

const RaFields& RA()
{
    static const RaFields f;
    return f;
}

QString stored(const char* line, const Field& f)
{
    return Cnv_SJIS_Uni(QByteArray(line + f.pos - 1, f.width));
}

// The key of one runner: the race and Umaban. With a horse name given and an Umaban below 1 (the
// entries before the draw) the name is part of it, compared with the line's name without blanks
// and control characters at either end.
class RunnerKey {
public:
    RunnerKey(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
              const QString& Umaban, const QString* Bamei = nullptr)
        : m_key(joinKey({Year, MonthDay, JyoCD, RaceNum, Umaban})),
          m_byName(Bamei && numfmt::strToIntDef(Umaban, 0) < 1),
          m_name(Bamei ? Cnv_Uni_SJIS(*Bamei) : QByteArray())
    {
    }
    bool matches(const char* line) const
    {
        const SePatchFields& f = SE();
        if (!keyEquals(line, f.lineLen - 2, f.runnerKey, m_key))
            return false;
        return !m_byName || trimLow(QByteArray(line + f.bamei.pos - 1, f.bamei.width)) == m_name;
    }

private:
    QByteArray m_key;
    bool m_byName;
    QByteArray m_name;
};

// Patches the first runner line of the key (that `take` accepts) with the values.
template <class Take>
void patchRunner(const QString& Year, const QString& MonthDay, const QString& JyoCD, const RunnerKey& key, Take&& take,
                 std::initializer_list<Put> puts)
{
    if (!plausible(Year, MonthDay, JyoCD))
        return;
    const SePatchFields& f = SE();
    patchLines(Mk_SE_Path(Year, MonthDay, JyoCD), f.lineLen, [&](const char* line, QByteArray& out) {
        if (!key.matches(line) || !take(line))
            return Next;
        out = patched(line, f.lineLen, puts);
        return WriteStop;
    });
}

bool anyLine(const char*) { return true; }
bool cardLine(const char* line) { return isCard(line, SE().dataKubun); }

// Race lines are also served from the runner writer's copy of the race file: drop it after a patch.
struct DropRaceCache {
    ~DropRaceCache() { dropRaceFileCache(); }
};

// Going of the race's surfaces: turf 10-22, dirt 23-29, obstacle 51-59 (52 runs on both).
void goingFor(int track, bool turfNew, bool dirtNew, bool& turf, bool& dirt)
{
    const bool isTurf = track >= 10 && track <= 22;
    const bool isDirt = track >= 23 && track <= 29;
    const bool both = track == 52;
    const bool obstacle = track >= 51 && track <= 59 && !both;
    turf = turfNew && (isTurf || obstacle || (both && dirtNew));
    dirt = dirtNew && (isDirt || (both && turfNew));
}

} // namespace

void Upd_SE_Odds(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                 const QString& Umaban, const QString& Odds, const QString& Ninki)
{
    const SePatchFields& f = SE();
    patchRunner(Year, MonthDay, JyoCD, RunnerKey(Year, MonthDay, JyoCD, RaceNum, Umaban), anyLine,
                {{f.odds, Odds}, {f.ninki, Ninki}});
}

void Upd_SE_BaTaijyu(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                     const QString& Umaban, const QString& Bamei, const QString& BaTaijyu, const QString& ZogenFugo,
                     const QString& ZogenSa)
{
    const SePatchFields& f = SE();
    patchRunner(Year, MonthDay, JyoCD, RunnerKey(Year, MonthDay, JyoCD, RaceNum, Umaban, &Bamei), anyLine,
                {{f.baTaijyu, BaTaijyu}, {f.zogenFugo, ZogenFugo}, {f.zogenSa, ZogenSa}});
}

void Upd_SE_IJyoCD(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                   const QString& Umaban, const QString& Bamei, const QString& IJyoCD)
{
    patchRunner(Year, MonthDay, JyoCD, RunnerKey(Year, MonthDay, JyoCD, RaceNum, Umaban, &Bamei), cardLine,
                {{SE().iJyoCD, IJyoCD}});
}

void Upd_SE_Kisyu(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                  const QString& Umaban, const QString& Bamei, const QString& FutanBefore,
                  const QString& KisyuCodeBefore, const QString& KisyuRyakusyoBefore, const QString& MinaraiCDBefore,
                  const QString& Futan, const QString& KisyuCode, const QString& KisyuRyakusyo,
                  const QString& MinaraiCD)
{
    const SePatchFields& f = SE();
    patchRunner(Year, MonthDay, JyoCD, RunnerKey(Year, MonthDay, JyoCD, RaceNum, Umaban, &Bamei), cardLine,
                {{f.futan, Futan},
                 {f.futanBefore, FutanBefore},
                 {f.kisyuCode, KisyuCode},
                 {f.kisyuCodeBefore, KisyuCodeBefore},
                 {f.kisyuRyakusyo, KisyuRyakusyo},
                 {f.kisyuRyakusyoBefore, KisyuRyakusyoBefore},
                 {f.minaraiCD, MinaraiCD},
                 {f.minaraiCDBefore, MinaraiCDBefore}});
}

void Upd_RA_HassoTime(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      const QString& HassoTimeBefore, const QString& HassoTime)
{
    if (!plausible(Year, MonthDay, JyoCD))
        return;
    const RaFields& f = RA();
    const DropRaceCache drop;
    const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
    patchLines(Mk_RA_Path(Year, MonthDay, JyoCD), f.lineLen, [&](const char* line, QByteArray& out) {
        if (!keyEquals(line, f.lineLen - 2, f.raceKey, key) || !isCard(line, f.dataKubun))
            return Next;
        out = patched(line, f.lineLen, {{f.hassoTime, HassoTime}, {f.hassoTimeBefore, HassoTimeBefore}});
        return WriteStop;
    });
}

void Upd_RA_Course(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                   const QString& KyoriBefore, const QString& TrackCDBefore, const QString& Kyori,
                   const QString& TrackCD)
{
    if (!plausible(Year, MonthDay, JyoCD))
        return;
    const RaFields& ra = RA();
    const SePatchFields& se = SE();
    const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
    {
        const DropRaceCache drop;
        patchLines(Mk_RA_Path(Year, MonthDay, JyoCD), ra.lineLen, [&](const char* line, QByteArray& out) {
            if (!keyEquals(line, ra.lineLen - 2, ra.raceKey, key) || !isCard(line, ra.dataKubun))
                return Next;
            out = patched(line, ra.lineLen,
                          {{ra.kyori, Kyori}, {ra.kyoriBefore, KyoriBefore}, {ra.trackCD, TrackCD},
                           {ra.trackCDBefore, TrackCDBefore}});
            return WriteStop;
        });
    }
    // The runner lines of one race lie together: the scan ends at the first line after them.
    bool seen = false;
    patchLines(Mk_SE_Path(Year, MonthDay, JyoCD), se.lineLen, [&](const char* line, QByteArray& out) {
        if (!keyEquals(line, se.lineLen - 2, se.raceKey, key))
            return seen ? Stop : Next;
        seen = true;
        if (!isCard(line, se.dataKubun))
            return Next;
        out = patched(line, se.lineLen, {{se.trackCD, TrackCD}, {se.kyori, Kyori}});
        return Write;
    });
}

void Upd_RA_TenkoBaba(const QString& Year, const QString& MonthDay, const QString& HappyoTime, const QString& JyoCD,
                      const QString& TenkoCD, const QString& SibaBabaCD, const QString& DirtBabaCD)
{
    if (!plausible(Year, MonthDay, JyoCD))
        return;
    const RaFields& f = RA();
    const DropRaceCache drop;
    const QByteArray key = joinKey({Year, MonthDay, JyoCD});
    const int announced = numfmt::strToIntDef(HappyoTime.trimmed(), 0);
    const bool turfNew = numfmt::strToIntDef(SibaBabaCD, 0) != 0;
    const bool dirtNew = numfmt::strToIntDef(DirtBabaCD, 0) != 0;
    patchLines(Mk_RA_Path(Year, MonthDay, JyoCD), f.lineLen, [&](const char* line, QByteArray& out) {
        if (!keyEquals(line, f.lineLen - 2, f.dayKey, key) || !byteIs(line, f.dataKubun, '2'))
            return Next;
        if (numfmt::strToIntDef(stored(line, f.hassoTime).trimmed(), 0) < announced)
            return Next;
        bool turf = false, dirt = false;
        goingFor(numfmt::strToIntDef(stored(line, f.trackCD), 0), turfNew, dirtNew, turf, dirt);
        out = patched(line, f.lineLen,
                      {{f.tenkoCD, TenkoCD == u"0" ? stored(line, f.tenkoCD) : TenkoCD},
                       {f.sibaBabaCD, turf ? SibaBabaCD : stored(line, f.sibaBabaCD)},
                       {f.dirtBabaCD, dirt ? DirtBabaCD : stored(line, f.dirtBabaCD)}});
        return Write;
    });
}
