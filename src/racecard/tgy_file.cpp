#include "racecard/tgy_file.h"

#include "app/globals.h"
#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/savefile.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/msgbox.h"
#include "rating/globals.h"
#include "store/aux_paths.h"
#include "store/marks.h"
#include "store/text_helpers.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kSlots = 18;
constexpr int kDayLines = 12;
const QString kNotWritten = QStringLiteral("ファイルに書き込めませんでした。");

QByteArray blankLine()
{
    return QByteArray(kTgyLineLen - 2, ' ') + "\r\n";
}

QByteArray blankLines(qint64 n)
{
    return n > 0 ? blankLine().repeated(n) : QByteArray();
}

// A mark as exactly two bytes; blanks for a mark code page 932 lacks.
QByteArray slotOf(const QString& mark, QStringList* unwritten)
{
    if (Skip_Unwritable_Mark(mark, unwritten))
        return "  ";
    QByteArray b = Cnv_Uni_SJIS(mark);
    if (b.size() > 2)
        b.truncate(cp932::boundaryAtOrBefore(b.constData(), b.size(), 2));
    return b.leftJustified(2, ' ');
}

void putSlot(QByteArray& line, int horse, const QString& mark, QStringList* unwritten)
{
    if (horse < 1 || horse > kSlots || mark.isEmpty())
        return;
    line.replace(6 + 2 * (horse - 1), 2, slotOf(mark, unwritten));
}

// Puts the race's line into the file at path; false, with `error` saying why, when that fails.
// The line goes onto the file as it is when saved, so that programs saving marks of the same
// meeting keep each other's lines.
bool putRaceLine(const QString& path, const QString& rn, const QString& nch, const QByteArray& line,
                 QString& error)
{
    // Earlier versions left an empty lock file beside each mark file: the folder is not ours.
    const QFileInfo stale(path + QStringLiteral(".lock"));
    if (stale.isFile() && stale.size() == 0)
        QFile::remove(stale.filePath());
    const qint64 need = qint64(numfmt::strToIntDef(nch, 0)) * kDayLines * kTgyLineLen;
    return saveMergedFile(
        path,
        [&](const std::optional<QByteArray>& now) {
            QByteArray bytes = now ? *now : Mk_TGY_File(nch);
            if (now && !bytes.isEmpty() && bytes.size() < need)
                Ext_TGY_File(bytes, need - bytes.size());
            Wrt_TGY_Line(bytes, rn, nch, line);
            return bytes;
        },
        &error);
}

} // namespace

QByteArray Mk_TGY_Line(const QString& yflg, const QString& yso, const StringGridModel* UmaList, QStringList* unwritten)
{
    QByteArray line = blankLine();
    const bool cpu = yso == u"CPU";
    if (yflg == u"frmMain") {
        if (UmaList)
            for (int i = 1; i < UmaList->RowCount(); ++i)
                putSlot(line, i, UmaList->Cells(cpu ? 2 : 3, i).trimmed(), unwritten);
    } else if (gWorkCols.size() > 2) {
        const QStringList& marks = gWorkCols[cpu ? 0 : 1];
        const QStringList& numbers = gWorkCols[2];
        for (int i = 0; i < marks.size() && i < numbers.size(); ++i)
            putSlot(line, numfmt::strToIntDef(numbers[i].trimmed(), 0), marks[i].trimmed(), unwritten);
    }
    return line;
}

QByteArray Mk_TGY_File(const QString& nch)
{
    const int days = numfmt::strToIntDef(nch, 0);
    return blankLines(days > 8 ? qint64(days) * kDayLines : 96);
}

void Ext_TGY_File(QByteArray& File, qint64 Shortfall)
{
    File += blankLines(Rnd_Float(static_cast<long double>(Shortfall) / kTgyLineLen));
}

bool Wrt_TGY_Line(QByteArray& File, const QString& rn, const QString& nch, const QByteArray& Line)
{
    const int d = numfmt::strToIntDef(nch, 0);
    const int r = numfmt::strToIntDef(rn, 0);
    if (d < 1 || r < 1)
        return false;
    // The race's record is there when the file holds at least one byte of it.
    const qint64 at = (qint64(d - 1) * kDayLines + r - 1) * kTgyLineLen;
    if (File.size() <= at)
        return false;
    File.replace(at, qMin<qint64>(kTgyLineLen, File.size() - at), Line);
    return true;
}

bool Upd_TGY_File(const QString& yr, const QString& /*md*/, const QString& jc, const QString& rn, const QString& kai,
                  const QString& nch, const QString& yflg, const QString& yso, const StringGridModel* UmaList,
                  QWidget* BoxParent, QStringList* unwritten)
{
    const QString path = Mk_TGY_Path(yr, jc, kai);
    if (path.isEmpty())
        return true;
    QString error;
    QStringList skipped;
    // The box comes after the lock is let go: other programs' saves of the file need not wait on it.
    if (putRaceLine(path, rn, nch, Mk_TGY_Line(yflg, yso, UmaList, &skipped), error)) {
        for (const QString& m : std::as_const(skipped))
            Skip_Unwritable_Mark(m, unwritten);
        if (!unwritten && !skipped.isEmpty())
            showMessage(BoxParent, kAppCaption, marksNotWrittenText(path, skipped), MsgIcon::Warning);
        return true;
    }
    showMessage(BoxParent, kAppCaption, path + QStringLiteral("\r\n") + kNotWritten + QStringLiteral("\r\n") + error,
                MsgIcon::Error);
    return false;
}
