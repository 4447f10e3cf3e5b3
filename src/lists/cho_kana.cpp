#include "lists/cho_kana.h"

#include "store/filelist.h"
#include "store/globals.h"
#include "store/person.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

QString Cho_Kana_Key(const QByteArray& nameKana)
{
    QByteArray kana = Trm_Ansi_Both(nameKana);
    if (!kana.contains('.'))
        kana = Trm_Ansi_Both(kana.left(15)) + Trm_Ansi_Both(kana.mid(15));
    return Cnv_Str_FullWidth(Cnv_SJIS_Uni(kana));
}

void ChoKanaTbl::load()
{
    m_kana.clear();
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("CH/"), files, QStringLiteral("*.sdt"), false);
    const Field code = CH_Layout().field(QStringLiteral("ChokyosiCode"));
    const Field kana = CH_Layout().field(QStringLiteral("ChokyosiNameKana"));
    for (const QString& path : files) {
        const StoreFileView view(path);
        forEachLine(view.data(), view.size(), CH_Layout().lineLen(), [&](const char* p, qsizetype n) {
            const QByteArray line = QByteArray::fromRawData(p, n);
            const QByteArray c = Trm_Ansi_Both(cutField(line, code));
            if (!m_kana.contains(c))
                m_kana.insert(c, Cho_Kana_Key(cutField(line, kana)));
            return true;
        });
    }
}

QString ChoKanaTbl::kana(const QString& ChokyosiCode) const
{
    return m_kana.value(ChokyosiCode.trimmed().toLatin1()).trimmed();
}
