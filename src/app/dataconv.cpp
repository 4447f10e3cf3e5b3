#include "app/dataconv.h"

#include "store/filelist.h"
#include "store/globals.h"

#include <QStringList>

int count_tgt_file(const QString& ddir)
{
    QStringList files;
    Get_FileList(ddir, files, QStringLiteral("*.*"), true);
    int n = 0;
    for (const QString& f : files)
        if (f.endsWith(QLatin1String(".sdt")))
            ++n;
    return n;
}

int sum_all_tgt_file()
{
    int n = 0;
    for (const char* kind : {"BR", "HN", "HS", "SD", "SK", "UM"})
        n += count_tgt_file(gDataDir + QString::fromLatin1(kind) + QLatin1Char('/'));
    return n;
}
