/*
 * Builds and queries a hash from trainer code to a kana sort key, read from the CH data files.
 * Ld_ChoKanaTbl fills the hash, and Get_ChoKana reads from it, turning the stored Shift-JIS key
 * into full-width Unicode.
 */
#include "lists/cho_kana.h"

#include "lists/list_helpers.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/person.h"
#include "store/text_helpers.h"

QByteArray ChoKana_Key(const QByteArray& kana)
{
    if (kana.contains('.'))
        return kana;
    // A name of 15 bytes or fewer gives an empty mid(15), so its key is only the first half.
    return Trm_Ansi_Both(kana.left(15)) + Trm_Ansi_Both(kana.mid(15));
}

void ChoKanaTable::Ld_ChoKanaTbl()
{
    // Cleared first, so a reload drops codes from files that are no longer listed.
    m_keys.clear();
    // Static, so the two field positions are looked up only on the first load.
    static const Field code = CH_Layout().field(QStringLiteral("ChokyosiCode"));
    static const Field kana = CH_Layout().field(QStringLiteral("ChokyosiNameKana"));
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("CH/"), files, QStringLiteral("*.sdt"), true);
    for (const QString& path : files)
        forEachWholeLine(path, CH_Layout().lineLen(), [&](const QByteArray& line) {
            const QByteArray c = trimmedField(line, code);
            if (!m_keys.contains(c))
                m_keys.insert(c, ChoKana_Key(trimmedField(line, kana)));
        });
}

QString ChoKanaTable::Get_ChoKana(const QString& ChokyosiCode) const
{
    // The key is looked up as the trimmed code in Latin-1 bytes, the same byte form the load
    // stored.
    const auto it = m_keys.constFind(ChokyosiCode.trimmed().toLatin1());
    if (it == m_keys.constEnd())
        return QString();
    // The bytes go from Shift-JIS to Unicode, then to full-width, and are then trimmed.
    return Cnv_Str_FullWidth(Cnv_SJIS_Uni(*it)).trimmed();
}
