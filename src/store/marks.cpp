/*
 * Maps the user's eight prediction marks in gYsMark[1..8] to the codes _1 to _8 and back. It also
 * builds the Japanese messages shown when marks cannot be written or drawn, and tells whether
 * another holder locks a file. Jockey names are normalized through a short-name table and a set of
 * kanji variants.
 */
#include "store/marks.h"

#include "platform/cp932.h"
#include "platform/heldfolder.h"
#include "platform/standardmarks.h"
#include "store/globals.h"
#include "store/text_helpers.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Each standard mark as a one-character string, with index 0 holding mark 1.
const QString kMarks[8] = {
    QChar(kStandardMarks[0]), QChar(kStandardMarks[1]), QChar(kStandardMarks[2]), QChar(kStandardMarks[3]),
    QChar(kStandardMarks[4]), QChar(kStandardMarks[5]), QChar(kStandardMarks[6]), QChar(kStandardMarks[7]),
};

} // namespace

const QString& standardMark(int n)
{
    Q_ASSERT(n >= 1 && n <= 8);
    // 1-based: n = 1 gives kMarks[0].
    return kMarks[n - 1];
}

QString Cnv_Mark_Code(const QString& Symbol)
{
    // The first equal entry wins, so a symbol set on two marks gives the lower number. Example: a
    // symbol equal to gYsMark[3] gives "_3"; no match gives an empty string.
    for (int k = 1; k <= 8; ++k)
        if (gYsMark[k] == Symbol)
            return u'_' + QString::number(k);
    return QString();
}

QString Cnv_Code_Mark(const QString& Mark)
{
    // Codes _1 to _8 give the user's mark of that number, for example "_5" gives gYsMark[5]. A
    // standard mark gives the user's mark in its place, and anything else comes back unchanged.
    if (Mark.size() == 2 && Mark.at(0) == u'_' && Mark.at(1) >= u'1' && Mark.at(1) <= u'8')
        return gYsMark[Mark.at(1).unicode() - '0'];
    for (int k = 0; k < 8; ++k)
        if (Mark == kMarks[k])
            return gYsMark[k + 1];
    return Mark;
}

bool Skip_Unwritable_Mark(const QString& mark, QStringList* unwritten)
{
    // True means the mark cannot be encoded in Shift-JIS; it is then noted in `unwritten`.
    if (cp932::canEncode(mark))
        return false;
    noteUnwrittenMark(mark, unwritten);
    return true;
}

void noteUnwrittenMark(const QString& mark, QStringList* unwritten)
{
    // A null list is ignored, and each mark is listed once, in the order first met.
    if (unwritten && !unwritten->contains(mark))
        unwritten->append(mark);
}

namespace {

QString quotedMarks(const QStringList& marks)
{
    QString quoted;
    for (const QString& m : marks)
        quoted += u'「' + m + u'」';
    return quoted;
}

} // namespace

QString marksNotWrittenText(const QString& file, const QStringList& marks)
{
    // The message is the file name, CR LF, then the text with the quoted marks at %1.
    return file
        + QStringLiteral("\r\n予想印 %1 はShift-JISにない文字のため、このファイルには書けませんでした（その印は空白にしました）。\r\n"
                         "このファイルにも印を書くには、本体設定の予想印をShift-JISにある文字（◎、穴など）にしてください。")
              .arg(quotedMarks(marks));
}

QString marksNotDrawnText(const QString& file, const QStringList& marks)
{
    return file
        + QStringLiteral("\r\n予想印 %1 はその文字を持つフォントがないため、このファイルには書けませんでした（その印は空白にしました）。\r\n"
                         "このファイルにも印を書くには、本体設定の予想印を別の文字（◎、穴など）にしてください。")
              .arg(quotedMarks(marks));
}

QString marksNoFaceText(const QStringList& marks)
{
    return QStringLiteral("予想印 %1 はその文字を持つフォントがないため、画面では正しく表示されず、"
                          "PDFとHTMLの出馬表では空白になります。\r\n"
                          "印を表示するには、予想印を別の文字（◎、穴など）にしてください。")
        .arg(quotedMarks(marks));
}

// Windows answers this by opening the file without sharing. Linux has no mandatory sharing
// modes, so the file counts as in use only when another open file holds an advisory lock on it
// that we can see: a flock() lock, or a POSIX record lock of another process or open file.
// A file that exists but cannot be opened at all is in use too: we could not have it either.
bool Chk_File_InUse(const QString& Path)
{
    const heldfolder::At at = heldfolder::at(Path);
    // O_NONBLOCK keeps the open from waiting, for example on a FIFO; only read access is needed.
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT && errno != ENOTDIR;
    bool inUse = false;
    // An exclusive non-blocking flock that succeeds is released at once. Only EWOULDBLOCK means
    // another holder; other errors fall through to the record-lock probe.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        inUse = errno == EWOULDBLOCK;
    if (!inUse) {
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET; // start 0, length 0: the whole file
        // F_OFD_GETLK sets l_type to F_UNLCK when no conflicting lock exists. A failing fcntl
        // leaves the file counted as not in use.
        inUse = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    }
    ::close(fd);
    return inUse;
}

QString Nrm_Kanji_Name(const QString& Name)
{
    static const std::pair<QString, QString> variants[] = {
        {QStringLiteral("邊"), QStringLiteral("辺")}, {QStringLiteral("邉"), QStringLiteral("辺")},
        {QStringLiteral("澤"), QStringLiteral("沢")}, {QStringLiteral("濱"), QStringLiteral("浜")},
        {QStringLiteral("齋"), QStringLiteral("斉")}, {QStringLiteral("斎"), QStringLiteral("斉")},
        {QStringLiteral("櫻"), QStringLiteral("桜")},
    };
    QString s = Name;
    // Variants are replaced in table order, so 邊 and 邉 both become 辺, and 齋 and 斎 both become 斉.
    // Example: 渡邊 becomes 渡辺.
    for (const auto& [variant, plain] : variants)
        s = Rep_SJIS_All(s, variant, plain);
    return s;
}

QString Nrm_Kishu_Name(const QString& Name)
{
    // The short name must match exactly; the first matching row wins, and its full name is
    // normalized as well. std::as_const keeps the loop from detaching the shared list.
    for (const KishuNameCompletion& row : std::as_const(kishuNameCompletions()))
        if (Name == row.shortName)
            return Nrm_Kanji_Name(row.fullName);
    return Nrm_Kanji_Name(Name);
}

QList<KishuNameCompletion>& kishuNameCompletions()
{
    // One list for the process, empty until rows are added through the returned reference; until
    // then every name falls through to Nrm_Kanji_Name.
    static QList<KishuNameCompletion> rows;
    return rows;
}
