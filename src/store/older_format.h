#pragma once
// The six stored types whose lines changed between the older store format (".sdt" files) and the
// current one (".sdtn"): BR, HN, HS, SD, SK and UM. Breeding-horse numbers grew from 8 digits to
// 10, breeder codes from 6 characters to 8 and breeder names from 70 bytes to 72; every other
// field kept its width and order. The spans below are worked out from the two layouts of a type.
#include "platform/foldersync.h"
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

// How a field of the older line becomes its current field.
enum class Widening {
    None,   // copied as it stands
    Number, // breeding-horse number: 8 digits to 10
    Code,   // breeder code: 6 characters to 8
    Name,   // breeder name: 70 bytes to 72
};

// A run of bytes of the older line (positions from 1, without CR LF) and its width in the current
// line. Runs copied unchanged are merged into one span.
struct OlderSpan {
    int pos;
    int width;
    int newWidth;
    Widening how;
};

// The older and current stored-line layouts of a kind ("BR" ...), or null for any other kind.
const Layout* olderLineLayout(const QByteArray& kind);
const Layout* currentLineLayout(const QByteArray& kind);
// The older line of the kind as spans in line order; empty for any other kind.
const std::vector<OlderSpan>& olderSpans(const QByteArray& kind);

// The key fields by which the current writers of a kind overwrite a stored line; empty for any
// other kind.
const KeyFields& currentLineKey(const QByteArray& kind);

// Puts current lines of a kind (each with CR LF) into the current file `path` as the kind's writers
// would, one after the other: a line replaces the first stored line with its key, any other is
// appended; the file's other lines stay (a line not whole is dropped from the file and kept, as
// it stands, from `lines`). The file is replaced whole: written beside it, its bytes synced, then
// renamed over it, so that a power cut leaves it as it was or with every line. The rename is on
// the disk only once it is synced: the file is added to `renamedInto` for syncRenamesInto.
// Throws StoreError.
void putCurrentLines(const QString& path, const QByteArray& kind, const QByteArray& lines,
                     RenamesByFolder& renamedInto);
