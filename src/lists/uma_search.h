#pragma once
// The horse search without its window: the horse files of the birth years, the filters of one
// horse line, the rows of the horse list grid built for the hits, and the grid's header sort.
#include "lists/cho_kana.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StringGridModel;

constexpr int kUmaSchCols = 27;

struct UmaSchConds {
    int fromAge = 2, toAge = 11;
    QString sexes = QStringLiteral("123"); // the SexCD values kept
    bool genOnly = false;                  // only horses still registered
    QString umName, tiName, haName, htName; // horse, sire, dam, dam-sire as typed
    bool umKan = false, tiKan = false, haKan = false, htKan = false;
    QString chokyo, banushi, breeder; // trainer, owner, breeder as typed
};

// Mk_UM_FileList: the horse files of the birth years thisYear - ToAge .. thisYear - FromAge, each
// year's folder UM/<yyyy>/ listed with "*.sdtn".
QStringList Mk_UM_FileList(int FromAge, int ToAge, int thisYear);

// The prize text of RuikeiSyutokuHeichi (units of 100 yen) in units of 10,000 yen: the shortest
// decimal text with "." as the point.
QString Fmt_Prize_Man(const QByteArray& RuikeiSyutokuHeichi);
// The sort key of that prize: the stored value itself, so that prizes with decimals order too.
QString Prize_Sort_Key(const QByteArray& RuikeiSyutokuHeichi);

// One search's filters, the inputs prepared once.
class UmaSchScan {
public:
    UmaSchScan(const UmaSchConds& c, int thisYear, const ChoKanaTable& kana);
    // Add_UM_Hits: a row for every line of the file that passes. A missing file adds nothing.
    void Add_UM_Hits(const QString& path);
    // Whether a stored horse line passes every filter.
    bool passes(const QByteArray& line) const;
    // The 27 cells of a hit.
    QStringList Mk_UmaSch_Row(const QByteArray& line) const;
    std::vector<QStringList>& rows() { return m_rows; }

private:
    UmaSchConds m_c;
    int m_thisYear;
    const ChoKanaTable& m_kana;
    QString m_um, m_ti, m_ha, m_ht, m_cho, m_ban, m_bre;
    std::vector<QStringList> m_rows;
};

// The whole scan over the files in order: goOn(filesRead) after each file ends the scan when it
// says false (a stop); the hits found so far are kept.
std::vector<QStringList> Exe_UmaSch_Scan(const UmaSchConds& c, int thisYear, const ChoKanaTable& kana,
                                         const QStringList& files, const std::function<bool(int filesRead)>& goOn);
