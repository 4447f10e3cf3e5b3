#include "export/csv_card.h"

#include "export/export_file.h"
#include "store/marks.h"
#include "store/text_helpers.h"

namespace {

const QString kHeader = QStringLiteral("馬番,PC,US,馬名,斤量,５走前,４走前,３走前,２走前,前走,位置,総合");

// Bytes from..to (1-based, inclusive) of b, trimmed of blanks; empty past the end.
QString cut(const QByteArray& b, int from, int to)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(b.mid(from - 1, to - from + 1)));
}

// The racecourse letter: 中京 and 名古(屋) share their first character, so they get 名 and 古.
QString courseLetter(const QString& name, const QByteArray& b, int from)
{
    if (name == QStringLiteral("中京"))
        return QStringLiteral("名");
    if (name == QStringLiteral("名古"))
        return QStringLiteral("古");
    return cut(b, from, from + 1);
}

QString quoted(QString field)
{
    // A quote inside a field is doubled, so that a reader keeps the fields apart.
    return u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Field 6: the newcomer summary on one line when the cell holds it, else the past race.
QString fifthLastField(const QString& cell)
{
    const QByteArray b = Trm_Ansi_Both(Cnv_Uni_SJIS(cell));
    if (b.startsWith(Cnv_Uni_SJIS(QStringLiteral("基"))))
        return cut(b, 1, 11) + u' ' + cut(b, 14, 24);
    return Cnv_KakoCell_Csv(cell);
}

} // namespace

QString Cnv_KakoCell_Csv(const QString& CellText)
{
    if (CellText.isEmpty())
        return QString();
    const QByteArray b = Cnv_Uni_SJIS(CellText);
    QString course, place, index;
    if (b.size() >= 3 && b[2] == '.') {
        // mm.dd, racecourse, course, race name; the place on line 2, the index on line 3.
        const QString name = cut(b, 6, 9);
        course = courseLetter(name, b, 6) + cut(b, 10, 13);
        place = cut(b, 58, 59);
        index = cut(b, 64, 67);
        if (const qsizetype p = index.indexOf(u'('); p >= 0)
            index.truncate(p);
        if (index == QStringLiteral("取消"))
            index = QStringLiteral("消");
        else if (index == QStringLiteral("除外"))
            index = QStringLiteral("除");
        else if (index == QStringLiteral("中止"))
            index = QStringLiteral("止");
    } else if (b.mid(6, 2) == "\r\n") {
        course = cut(b, 1, 6);
        place = cut(b, 9, 10);
        index = cut(b, 12, 15);
    } else {
        const QString name = cut(b, 1, 4);
        course = courseLetter(name, b, 1) + cut(b, 5, 8);
        place = cut(b, 10, 11);
        index = cut(b, 14, 16);
    }
    return course + u'(' + place + QStringLiteral("着)(") + index + u')';
}

QString csvRunnerLine(const RaceCardView& card, int r, QStringList* unwritten)
{
    const auto mark = [&](int col) {
        const QString m = card.uma(col, r).trimmed();
        return Skip_Unwritable_Mark(m, unwritten) ? QString() : m;
    };
    const QStringList fields = {
        card.uma(1, r).trimmed() + QStringLiteral("番"),
        mark(2),
        mark(3),
        card.uma(4, r).trimmed(),
        card.uma(7, r).trimmed(),
        fifthLastField(card.kakoCell(30, r)),
        Cnv_KakoCell_Csv(card.kakoCell(32, r)),
        Cnv_KakoCell_Csv(card.kakoCell(34, r)),
        Cnv_KakoCell_Csv(card.kakoCell(36, r)),
        Cnv_KakoCell_Csv(card.kakoCell(38, r)),
        card.uma(40, r).trimmed(),
        card.uma(42, r).trimmed(),
    };
    QString line;
    for (const QString& f : fields) {
        if (!line.isEmpty())
            line += u',';
        line += quoted(f);
    }
    return line;
}

void Out_ShutubaCsv(const ExportJob& Dialog, const QString& FileName)
{
    const int n = Dialog.card.runnerCount();
    if (Dialog.progress) {
        Dialog.progress->setProgressPos(0);
        Dialog.progress->setProgressMax(n);
    }
    ExportFile file(FileName);
    QByteArray all = Cnv_Uni_SJIS(kHeader) + "\r\n";
    for (int r = 1; r <= n; ++r) {
        all += Cnv_Uni_SJIS(csvRunnerLine(Dialog.card, r, Dialog.unwrittenMarks)) + "\r\n";
        if (Dialog.progress)
            Dialog.progress->setProgressPos(r);
    }
    file.write(all);
    file.commit();
    if (Dialog.progress)
        Dialog.progress->setProgressPos(n);
}
