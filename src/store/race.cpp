#include "store/race.h"

#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

#include <algorithm>
#include <cstring>

const Layout& RA_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("RA", 1272, 1270);
        b.raceHead().f("YoubiCD", 1).f("TokuNum", 4)
            .f("Hondai", 60).f("Fukudai", 60).f("Kakko", 60)
            .f("HondaiEng", 120).f("FukudaiEng", 120).f("KakkoEng", 120)
            .f("Ryakusyo10", 20).f("Ryakusyo6", 12).f("Ryakusyo3", 6)
            .f("Kubun", 1).f("Nkai", 3).f("GradeCD", 1).f("GradeCDBefore", 1).f("SyubetuCD", 2).f("KigoCD", 3)
            .f("JyuryoCD", 1).rep("JyokenCD", 3, 5).f("JyokenName", 60)
            .f("Kyori", 4).f("KyoriBefore", 4).f("TrackCD", 2).f("TrackCDBefore", 2)
            .f("CourseKubunCD", 2).f("CourseKubunCDBefore", 2)
            .rep("Honsyokin", 8, 7).rep("HonsyokinBefore", 8, 5).rep("Fukasyokin", 8, 5).rep("FukasyokinBefore", 8, 3)
            .f("HassoTime", 4).f("HassoTimeBefore", 4).f("TorokuTosu", 2).f("SyussoTosu", 2).f("NyusenTosu", 2)
            .f("TenkoCD", 1).f("SibaBabaCD", 1).f("DirtBabaCD", 1)
            .parts("LapTimeALL", 3, 25)
            .f("SyogaiMileTime", 4).f("HaronTimeS3", 3).f("HaronTimeS4", 3).f("HaronTimeL3", 3).f("HaronTimeL4", 3);
        for (int k = 1; k <= 4; ++k)
            b.f(QStringLiteral("Corner%1").arg(k), 1).f(QStringLiteral("Syukaisu%1").arg(k), 1)
                .f(QStringLiteral("Jyuni%1").arg(k), 70);
        b.f("RecordUpKubun", 1);
        return b.done();
    }();
    return l;
}

namespace {
const KeyFields& raWriterKey()
{
    static const KeyFields k = fieldsOf(RA_Layout(), {"Year", "MonthDay", "JyoCD", "Kaiji", "Nichiji", "RaceNum"});
    return k;
}
const KeyFields& raLookupKey()
{
    static const KeyFields k = fieldsOf(RA_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    return k;
}

// The last race month file read by findRaceLineCached (empty bytes for a missing file), and the
// last race looked up in it.
struct RaceFileCache {
    QString path;
    QByteArray bytes;
    QByteArray key;
    QByteArray line;
};
RaceFileCache& raceFileCache()
{
    static RaceFileCache c;
    return c;
}
} // namespace

QString Mk_RA_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD)
{
    bool ok = true;
    const QString y = storepath::part(Year, 0, ok);
    const QString mm = storepath::part(MonthDay, 2, ok);
    return storepath::build(ok, QStringLiteral("RA/%1/RA%1%2%3.sdt").arg(y, mm, storepath::jyoLetter(JyoCD)));
}

namespace {
// Whether the date at p (a calendar date yyyymmdd) lies after lastDay (yyyymmdd; 0 for no bound).
bool after(const char* p, int lastDay)
{
    return lastDay > 0 && storepath::dateNumber(p) > lastDay;
}
} // namespace

Delivery::Delivery(const QString& file, const QString& newest)
    : fileStamp(file), newestStamp(newest), m_fileDayAfter(storepath::dayAfterStamp(file)),
      m_lastStoredDay(std::max(m_fileDayAfter, storepath::dayAfterStamp(newest)))
{
}

bool Delivery::madeAfter(const char* makeDate) const
{
    return after(makeDate, m_fileDayAfter);
}

MergeFn keepNewerMakeDate(const Field& makeDate, int lastStoredDay)
{
    return [makeDate, lastStoredDay](const char* stored, QByteArray& line) {
        const char* was = stored + makeDate.pos - 1;
        // A stored date that is no date, or one after every delivery the read knows of (both
        // written before such records were refused), would hide every later delivery of the
        // record: it counts as older than any.
        return !storepath::isCalendarDate(was) || after(was, lastStoredDay)
            || std::memcmp(line.constData() + makeDate.pos - 1, was, static_cast<size_t>(makeDate.width)) >= 0;
    };
}

WriteResult RGaiyoADD(const QString& JyoCD, const Delivery& delivery)
{
    const Layout& l = RA_Layout();
    static const Field year = l.field(QStringLiteral("Year"));
    static const Field monthDay = l.field(QStringLiteral("MonthDay"));
    static const Field makeDate = l.field(QStringLiteral("MakeDate"));
    // MakeDate decides which delivery of the race is kept: one that is no date is refused.
    // So is one made after its delivery: it too would hide every later delivery of the race.
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(l).race().date("MakeDate");
    if (!rawKey(gRARec.Data) || !storepath::isJyoCode(JyoCD))
        return WriteResult::Refused;
    const QByteArray line = l.buildLine(gRARec.Data, RA_REC::Size);
    const QString path = Mk_RA_Path(asciiField(line, year), asciiField(line, monthDay), JyoCD);
    if (path.isEmpty() || delivery.madeAfter(line.constData() + makeDate.pos - 1))
        return WriteResult::Refused;
    const WriteResult r =
        writeStoreLine(path, line, raWriterKey(), keepNewerMakeDate(makeDate, delivery.lastStoredDay()));
    if (written(r) && raceFileCache().path == path)
        dropRaceFileCache();
    return r;
}

WriteResult RGaiyoADD(const QString& JyoCD)
{
    return RGaiyoADD(JyoCD, Delivery());
}

QString Get_RA_Field(const QString& Line, const QString& FieldName)
{
    return readField(RA_Layout(), Line, FieldName);
}

QByteArray Get_RA_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(RA_Layout(), Line, FieldName);
}

QByteArray Fnd_RA_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return findRunLine(Mk_RA_Path(Year, MonthDay, JyoCD), RA_Layout().lineLen(), raLookupKey(), joinKey({Year, MonthDay, JyoCD, RaceNum}));
}

QByteArray findRaceLineCached(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                              const QString& RaceNum)
{
    const QString path = Mk_RA_Path(Year, MonthDay, JyoCD);
    if (path.isEmpty())
        return QByteArray();
    RaceFileCache& c = raceFileCache();
    if (c.path != path) {
        c.path.clear(); // stays dropped when the read fails
        c.key.clear();
        c.bytes = readStoreFile(path);
        c.path = path;
    }
    const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
    if (key != c.key) {
        c.line = findLine(c.bytes.constData(), c.bytes.size(), RA_Layout().lineLen(), raLookupKey(), key);
        c.key = key;
    }
    return c.line;
}

void dropRaceFileCache()
{
    raceFileCache() = RaceFileCache();
}
