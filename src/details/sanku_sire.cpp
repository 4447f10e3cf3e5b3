/*
 * Finds a sire's offspring by reading every stored SK file of each chosen birth year and keeping
 * the raw lines whose sire field equals the given number. Sire_Scan_Years gives the years to read.
 * Collect_Sire_Lines checks live() before each year, file and line, so a long scan can be stopped,
 * and it returns the lines found up to that point.
 */
#include "details/sanku_sire.h"

#include "platform/numfmt.h"
#include "store/breeding.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/master_util.h"

QList<int> Sire_Scan_Years(int Y, int From, int To)
{
    QList<int> years;
    // Example: Y 2024, From 2, To 4 gives 2020, 2021, 2022. The size check stops the list at 35
    // years.
    for (int year = Y - To; year <= Y - From && years.size() < 35; ++year)
        years << year;
    return years;
}

SireLines Collect_Sire_Lines(const QString& num, const QList<int>& years, const std::function<bool()>& live)
{
    // The field position is looked up on the first call only and reused afterwards.
    static const Field fSire = SK_Layout().field(QStringLiteral("HansyokuNum1"));
    const QByteArray sire = num.trimmed().toLatin1();
    SireLines out;
    for (int year : years) {
        if (!live()) {
            out.stopped = true;
            return out;
        }
        QStringList files;
        Get_FileList(gDataDir + QStringLiteral("SK/") + numfmt::zeroPad(year, 4) + u'/', files,
                     QStringLiteral("*.sdtn"), false);
        for (const QString& path : std::as_const(files)) {
            if (!live()) {
                out.stopped = true;
                return out;
            }
            const StoreFileView file(path);
            forEachLine(file.data(), file.size(), SK_Layout().lineLen(), [&](const char* p, qsizetype n) {
                if (!live()) {
                    out.stopped = true;
                    return false;
                }
                if (trimmedField(p, n, fSire) == sire)
                    out.lines << QByteArray(p, n);
                return true;
            });
            if (out.stopped)
                return out;
        }
    }
    return out;
}

bool Sire_Status_Kept(const QString& status, bool gen, bool del, bool mit)
{
    return (status == u"現" && gen) || (status == u"消" && del) || (status == u"--" && mit);
}
