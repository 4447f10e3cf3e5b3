#pragma once
// Helpers the browse lists share: whole stored lines of a file, trimmed fields, a grid sort
// in either direction and the filling of a result grid.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class StringGridModel;

// Calls fn(line) for each whole line of a store file with lines of `len` bytes (CR LF included);
// a torn last line or a line of another length is passed over. A missing file has no lines.
template <class Fn>
void forEachWholeLine(const QString& path, int len, Fn&& fn)
{
    const StoreFileView view(path);
    forEachLine(view.data(), view.size(), len, [&](const char* p, qsizetype n) {
        if (n == len - 2)
            fn(QByteArray::fromRawData(p, n));
        return true;
    });
}

// A field of a stored line without the blanks around it, as bytes and as text.
QByteArray trimmedField(const QByteArray& line, const Field& f);
QString fieldText(const QByteArray& line, const Field& f);

// The store files of the birth years thisYear - ToAge .. thisYear - FromAge: each year's folder
// <kind>/<yyyy>/ listed with "*.sdtn" (files only, ".sdtn" names only), years ascending.
QStringList Mk_BirthYear_FileList(const QString& kind, int FromAge, int ToAge, int thisYear);

// A typed name as the searches compare it: turned full width before Nrm_Kana_Name, so that a
// small half-width letter becomes full size like the stored full-width one.
QString Srch_Name_Input(const QString& typed);
// A typed person's name without its full-width and half-width spaces.
QString Srch_NoSpaces(const QString& s);

// Srt_Grid_Asc or Srt_Grid_Desc.
void Srt_Grid_Dir(StringGridModel& grid, int col, bool numeric, bool asc);

// The rows below the header: as many as given, or one empty row when there are none.
void Put_Grid_Rows(StringGridModel& grid, const std::vector<QStringList>& rows);
