#include "racecard/card_silks.h"

#include "app/globals.h"
#include "platform/heldfolder.h"
#include "platform/jvlink.h"
#include "platform/savefile.h"
#include "platform/stringgrid_model.h"
#include "store/breeder.h"
#include "store/globals.h"
#include "store/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

QString Mk_NoImage_Path()
{
    return gDataDir + QStringLiteral("FK/no_image.bmp");
}

QString Silks_Bitmap_Path(const QString& Path)
{
    if (!Path.isEmpty() && QFileInfo(Path).isFile())
        return Path;
    const QString shared = Mk_NoImage_Path();
    return QFileInfo(shared).isFile() ? shared : QString();
}

bool Is_Silks_Owner(const QString& BanusiCode)
{
    bool nonZero = false;
    for (QChar c : BanusiCode) {
        if (c < u'0' || c > u'9')
            return false;
        nonZero = nonZero || c != u'0';
    }
    return nonZero;
}

namespace {

// Fetch_Fuku_File with JV-Link drawing into `beside` under `name`, a name no earlier drawing had;
// without keepPlaceholder, what it drew on -1 is not saved to `path`.
int fetchInto(const QTemporaryDir& beside, const QString& name, TJVLink& JV, const QString& pattern,
              const QString& path, QByteArray* drawn, bool keepPlaceholder = true)
{
    QByteArray bytes;
    const QString drawnPath = beside.filePath(name);
    const int rc = JV.JVFukuFile(pattern, beside.isValid() ? drawnPath : QString());
    QFile f(drawnPath);
    if (beside.isValid() && f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    QString error;
    if (!bytes.isEmpty() && (keepPlaceholder || rc != TJVLink::NoData) && !storeAbsent() &&
        !saveWholeFile(path, bytes, &error))
        qWarning("cannot save %s: %s", qPrintable(path), qPrintable(error));
    if (drawn)
        *drawn = bytes;
    return rc;
}

} // namespace

int Get_All_Fuku(const StringGridModel& UmaList, int Rows, TJVLink& JV)
{
    // One temporary folder for the card's drawings rather than one a picture: fewer folders made
    // and removed on the disk between the pictures' synced saves.
    const QTemporaryDir beside;
    int fetched = 0;
    for (int r = 1; r <= Rows && r < UmaList.RowCount(); ++r) {
        const QString code = UmaList.Cells(44, r);
        const QString path = UmaList.Cells(45, r);
        if (!Is_Silks_Owner(code) || path.isEmpty())
            continue;
        const QString pattern = Cnv_SJIS_Uni(Trm_Ansi_Both(Get_BN_FieldA(Fnd_BN_Rec(code), QStringLiteral("Fukusyoku"))));
        ++fetched;
        QByteArray drawn;
        if (fetchInto(beside, QStringLiteral("fuku%1.bmp").arg(r), JV, pattern, path, &drawn, false) != TJVLink::NoData)
            continue;
        // No picture for this description: what JV-Link drew is its placeholder, kept once as the
        // shared picture, never at the owner's path (an older picture there goes).
        const QString shared = Mk_NoImage_Path();
        if (!drawn.isEmpty() && !storeAbsent() && !QFileInfo::exists(shared) && !saveWholeFile(shared, drawn))
            qWarning("cannot save %s", qPrintable(shared));
        Remove_Fuku_File(path);
    }
    return fetched;
}

int Fetch_Fuku_File(TJVLink& JV, const QString& pattern, const QString& path, QByteArray* drawn)
{
    const QTemporaryDir beside;
    return fetchInto(beside, QStringLiteral("fuku.bmp"), JV, pattern, path, drawn);
}

void Remove_Fuku_File(const QString& path)
{
    if (storeAbsent())
        return;
    const heldfolder::At at = heldfolder::at(path);
    ::unlinkat(at.fd, at.c(), 0);
}
