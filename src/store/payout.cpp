/*
 * Defines the fixed-width layout of payout (HR) records and uses it to store the global gHRRec,
 * read fields from a stored line and find the line of a race. HR_Layout() builds its layout once
 * in a static on first use, and the key fields and raw check of the store are resolved once in
 * statics too. A store runs in a fixed order: raw key check, line build, path from the built
 * line's date, then writeStoreLine; a failure before the write returns Refused.
 */
#include "store/payout.h"

#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

namespace {

// A pay block of n entries: combination (or horse number), payout, popularity, each padded alone.
void payBlock(LayoutBuilder& b, const QString& stem, const char* first, int w1, int w3, int n)
{
    // Entry k names its fields stem+first+k, stem+"Pay"+k and stem+"Ninki"+k; for PayTansyo
    // (widths 2 and 2) each entry takes 2+9+2 = 13 bytes, so its three entries take 39.
    for (int k = 1; k <= n; ++k) {
        const QString num = QString::number(k);
        b.f(stem + QLatin1String(first) + num, w1).f(stem + QStringLiteral("Pay") + num, 9)
            .f(stem + QStringLiteral("Ninki") + num, w3);
    }
}

} // namespace

const Layout& HR_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("HR", 719, 717);
        b.raceHead().f("TorokuTosu", 2).f("SyussoTosu", 2)
            .parts("FuseirituFlag", 1, 9).parts("TokubaraiFlag", 1, 9).parts("HenkanFlag", 1, 9)
            .parts("HenkanUma", 1, 28).parts("HenkanWaku", 1, 8).parts("HenkanDoWaku", 1, 8);
        payBlock(b, QStringLiteral("PayTansyo"), "Umaban", 2, 2, 3);
        payBlock(b, QStringLiteral("PayFukusyo"), "Umaban", 2, 2, 5);
        payBlock(b, QStringLiteral("PayWakuren"), "Kumi", 2, 2, 3);
        payBlock(b, QStringLiteral("PayUmaren"), "Kumi", 4, 3, 3);
        payBlock(b, QStringLiteral("PayWide"), "Kumi", 4, 3, 7);
        // Three named groups of 4, 9 and 3 bytes, 16 each and 48 in all, keep the blocks after
        // them at their places.
        for (int k = 1; k <= 3; ++k) {
            const QString stem = QStringLiteral("PayReserved%1_").arg(k);
            b.f(stem + QLatin1Char('1'), 4).f(stem + QLatin1Char('2'), 9).f(stem + QLatin1Char('3'), 3);
        }
        payBlock(b, QStringLiteral("PayUmatan"), "Kumi", 4, 3, 6);
        payBlock(b, QStringLiteral("PaySanrenpuku"), "Kumi", 6, 3, 3);
        payBlock(b, QStringLiteral("PaySanrentan"), "Kumi", 6, 4, 6);
        return b.done();
    }();
    return l;
}

QString Mk_HR_Path(const QString& Year, const QString& MonthDay)
{
    return storepath::monthFile("HR", Year, MonthDay);
}

WriteResult HarModADD()
{
    const Layout& l = HR_Layout();
    static const KeyFields key = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "Kaiji", "Nichiji", "RaceNum"});
    static const Field year = l.field(QStringLiteral("Year"));
    static const Field monthDay = l.field(QStringLiteral("MonthDay"));
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(l).race();
    if (!rawKey(gHRRec.Data))
        return WriteResult::Refused;
    const QByteArray line = l.buildLine(gHRRec.Data, HR_REC::Size);
    // The date parts come from the built line; an implausible part gives an empty path, which is
    // refused below.
    const QString path = Mk_HR_Path(asciiField(line, year), asciiField(line, monthDay));
    if (path.isEmpty())
        return WriteResult::Refused;
    return writeStoreLine(path, line, key);
}

QString Get_HR_Field(const QString& Line, const QString& FieldName)
{
    return readField(HR_Layout(), Line, FieldName);
}

QByteArray Get_HR_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(HR_Layout(), Line, FieldName);
}

QByteArray Fnd_HR_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    static const KeyFields key = fieldsOf(HR_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    // The four values are joined in the same order as the key fields they are compared with.
    return findRunLine(Mk_HR_Path(Year, MonthDay), HR_Layout().lineLen(), key, joinKey({Year, MonthDay, JyoCD, RaceNum}));
}
