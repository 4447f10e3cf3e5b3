#pragma once
// The trainer kana table: each trainer code with the trainer's kana name in full width, the sort
// key of trainer columns. The first line of a code wins.
#include <QByteArray>
#include <QHash>
#include <QString>

class ChoKanaTbl {
public:
    // Ld_ChoKanaTbl: built anew from every line of the files CH/*.sdt.
    void load();
    // Get_ChoKana: the kana of the code (trimmed), or "" when the table does not hold it.
    QString kana(const QString& ChokyosiCode) const;
    void clear() { m_kana.clear(); }
    int size() const { return int(m_kana.size()); }

private:
    QHash<QByteArray, QString> m_kana;
};

// The kana key of a stored ChokyosiNameKana (family name in bytes 1-15, given name after):
// trimmed, the two parts trimmed and joined unless it holds ".", turned full width.
QString Cho_Kana_Key(const QByteArray& nameKana);
