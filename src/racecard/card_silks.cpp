#include "racecard/card_silks.h"

#include "platform/jvlink.h"
#include "platform/stringgrid_model.h"
#include "store/breeder.h"
#include "store/globals.h"
#include "store/text_helpers.h"

#include <QFile>
#include <QFileInfo>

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

int Get_All_Fuku(const StringGridModel& UmaList, int Rows, TJVLink& JV)
{
    int fetched = 0;
    for (int r = 1; r <= Rows && r < UmaList.RowCount(); ++r) {
        const QString code = UmaList.Cells(44, r);
        const QString path = UmaList.Cells(45, r);
        if (!Is_Silks_Owner(code) || path.isEmpty())
            continue;
        const QString pattern = Cnv_SJIS_Uni(Trm_Ansi_Both(Get_BN_FieldA(Fnd_BN_Rec(code), QStringLiteral("Fukusyoku"))));
        ++fetched;
        if (JV.JVFukuFile(pattern, path) != TJVLink::NoData)
            continue;
        // No picture for this description: what JV-Link left at the path is its placeholder.
        const QString shared = Mk_NoImage_Path();
        if (!QFileInfo::exists(shared))
            QFile::rename(path, shared);
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
    return fetched;
}
