#pragma once
// The trainer kana table of the training lists and searches: every trainer's kana name, keyed by
// trainer code, from every CH file, for sorting trainers in kana order. A window class keeps one,
// rebuilt at each run. A code stored twice keeps its first line; the table grows with the files.
#include <QByteArray>
#include <QHash>
#include <QString>

class ChoKanaTable {
public:
    // Ld_ChoKanaTbl: reads every CH file of the data folder (whole CH lines only) in list order.
    void Ld_ChoKanaTbl();
    // Get_ChoKana: the full-width kana name of the trimmed code; "" for a code not in the table.
    QString Get_ChoKana(const QString& ChokyosiCode) const;
    // Empties the table (a window closing).
    void clear() { m_keys.clear(); }
    int size() const { return int(m_keys.size()); }

private:
    QHash<QByteArray, QByteArray> m_keys; // code -> kana key, Shift-JIS
};

// The key of a stored kana name (trimmed, Shift-JIS): the name itself when it holds "."; else its
// family half (bytes 1-15) and given half (16 on), each trimmed, joined without the blanks.
QByteArray ChoKana_Key(const QByteArray& kana);
