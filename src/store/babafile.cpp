#include "store/babafile.h"

#include "platform/heldfolder.h"
#include "platform/numfmt.h"
#include "platform/sysreason.h"
#include "store/aux_paths.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/paths.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "store/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSlot = 4;
constexpr int kRaces = 12;

// The slot of one value: its value text, then the surface flag. The flag is one printable ASCII
// byte or a blank, so no byte of it can split a line or a character.
QByteArray slotOf(const QByteArray& valueText, char flag)
{
    const int v = numfmt::strToIntDef(Trm_Ansi_Both(valueText), -150);
    return babaValueText(v) + flag;
}

char flagOf(const QByteArray& values)
{
    const char c = values.size() > 8 ? values[8] : ' ';
    return c > ' ' && c < 0x7f ? c : ' ';
}

bool keyPart(const QString& s, int width)
{
    return s.size() == width && storepath::isCode(s);
}

} // namespace

const Layout& BB_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("BB", 0, 108);
        b.f("Year", 4).f("MonthDay", 4).f("JyoCD", 2);
        for (const char* half : {"BabaA", "BabaB"}) {
            b.indexed(QString::fromLatin1(half), b.next(), kSlot, kSlot, kRaces);
            for (int r = 0; r < kRaces; ++r)
                b.unnamed({kSlot});
        }
        return b.done();
    }();
    return l;
}

QByteArray babaValueText(int v)
{
    if (v >= 0 && v <= 99)
        return '+' + numfmt::zeroPadA(v, 2);
    if (v >= 100 && v <= 999)
        return QByteArray::number(v);
    if (v >= -99 && v <= -1)
        return '-' + numfmt::zeroPadA(-v, 2);
    return QByteArrayLiteral("***");
}

WriteResult Wrt_BB_Line(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                        const QString& Values)
{
    const int race = numfmt::strToIntDef(RaceNum, -1);
    const QString path = Mk_BB_Path(Year, MonthDay);
    if (race < 1 || path.isEmpty() || !keyPart(Year, 4) || !keyPart(MonthDay, 4) || !keyPart(JyoCD, 2))
        return WriteResult::Refused;

    const Layout& l = BB_Layout();
    const Field a = l.field(QStringLiteral("BabaA"));
    const Field b = l.field(QStringLiteral("BabaB"));
    QByteArray line = (Year + MonthDay + JyoCD).toLatin1();
    line += QByteArray(2 * kRaces * kSlot, '*') + "\r\n";
    const bool hasSlot = race <= kRaces;
    if (hasSlot) {
        const QByteArray values = Cnv_Uni_SJIS(Values);
        const char flag = flagOf(values);
        line.replace(a.posAt(race - 1) - 1, kSlot, slotOf(values.mid(0, 4), flag));
        line.replace(b.posAt(race - 1) - 1, kSlot, slotOf(values.mid(4, 4), flag));
    }
    // A stored line keeps every slot but the race's own two.
    const MergeFn keepOtherSlots = [&](const char* stored, QByteArray& next) {
        for (int r = 0; r < kRaces; ++r) {
            if (hasSlot && r == race - 1)
                continue;
            for (const Field& half : {a, b})
                std::memcpy(next.data() + half.posAt(r) - 1, stored + half.posAt(r) - 1, kSlot);
        }
        return true;
    };
    static const KeyFields key = fieldsOf(l, {"Year", "MonthDay", "JyoCD"});
    return writeStoreLine(path, line, key, keepOtherSlots);
}

void Del_BB_Files()
{
    // A folder gone (its disk pulled) has nothing to delete: told, not taken for done.
    storeprogress::checkAnchor(gDataDir);
    const auto counted = qScopeGuard([] { noteStoreChange(); });
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("BB/"), files, QStringLiteral("*.*"), true);
    for (const QString& path : std::as_const(files)) {
        const QString name = QFileInfo(path).fileName();
        if (!name.startsWith(QLatin1String("BB")) || name.mid(7, 4) != QLatin1String(".sdt"))
            continue;
        const heldfolder::At at = heldfolder::at(path);
        if (::unlinkat(at.fd, at.c(), 0) != 0) {
            const int err = errno;
            storeprogress::checkGone(path, err);
            throw StoreError(path, QStringLiteral("削除できません（%1）").arg(sysReason(err)));
        }
    }
}
