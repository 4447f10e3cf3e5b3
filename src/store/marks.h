#pragma once
// Prediction marks, the file-in-use check and the normalisation of jockey and trainer names.
#include <QList>
#include <QString>
#include <QStringList>

// The standard symbol of mark n (1..8): "◎" "○" "▲" "△" "×" "☆" "＊" "注".
const QString& standardMark(int n);

// "_1" .. "_8" for the first configured mark (gYsMark[1..8]) equal to Symbol, else empty text.
QString Cnv_Mark_Code(const QString& Symbol);
// The symbol to show for a stored mark: a code "_k" or a standard symbol gives the configured
// mark of that position; any other text comes back unchanged.
QString Cnv_Code_Mark(const QString& Mark);

// The marks of `marks` that code page 932 lacks, each once, added to *unwritten: what a file in
// Shift-JIS (a horse-mark file, a CSV race card) leaves blank. True when `mark` is one.
bool Skip_Unwritable_Mark(const QString& mark, QStringList* unwritten);
// Adds a mark a file leaves blank to *unwritten (when given) unless it is there already.
void noteUnwrittenMark(const QString& mark, QStringList* unwritten);
// What the export of `file` tells of the marks it could not write (Skip_Unwritable_Mark).
QString marksNotWrittenText(const QString& file, const QStringList& marks);
// What the PDF and HTML race cards (`file`) tell of the marks they left blank: no installed font
// holds them.
QString marksNotDrawnText(const QString& file, const QStringList& marks);
// What the mark editor tells of a mark it stored that no installed font holds.
QString marksNoFaceText(const QStringList& marks);

// True when another opener holds the file so that we could not have it to ourselves.
bool Chk_File_InUse(const QString& Path);

// Variant kanji of names replaced by their plain forms.
QString Nrm_Kanji_Name(const QString& Name);
// A truncated three-character foreign jockey name completed from kishuNameCompletions(), then
// Nrm_Kanji_Name.
QString Nrm_Kishu_Name(const QString& Name);

struct KishuNameCompletion {
    QString shortName; // as the name reaches the store
    QString fullName;  // the same name with its fourth character
};
// The completion rows of Nrm_Kishu_Name. Empty until names are entered.
QList<KishuNameCompletion>& kishuNameCompletions();
