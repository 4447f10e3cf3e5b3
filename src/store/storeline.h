#pragma once
// What the store's public file access (storefile.h) and the file primitives beneath it
// (storefile_io.h) share: the key of a line, the merge and patch rules, the result of a write
// and the count of changes. Kept apart so that the primitives need nothing from above them.
#include "store/layout.h"

#include <QByteArray>

#include <functional>
#include <vector>

enum class WriteResult {
    Created,  // the file was made with this line
    Appended, // the key was new in the file
    Replaced, // the line with the key was overwritten
    Kept,     // the stored line with the key was kept (newer data)
    Refused,  // the record was not stored: a path part taken from it is not a plausible code
};

inline bool written(WriteResult r)
{
    return r == WriteResult::Created || r == WriteResult::Appended || r == WriteResult::Replaced;
}

using KeyFields = std::vector<Field>;

// Decides about a stored line with the same key: returns false to keep the stored line, or true to
// write `line`, which it may change (carry fields of the stored line over).
using MergeFn = std::function<bool(const char* stored, QByteArray& line)>;

// What an in-place patch does with one stored line.
struct LinePatch {
    bool write = false; // put the new line (same length) at the stored line's place
    bool stop = false;  // no further line
};

// True when the key fields of the line, joined, equal `key` (the joined key arguments).
bool keyEquals(const char* line, qsizetype n, const KeyFields& fields, const QByteArray& key);

// Changes this process has made to store files so far. Every write of a store file counts once
// it is made (the writers, patches and sessions count through their file primitives; the few
// that write or delete store files otherwise call noteStoreChange), so a reader that keeps file
// bytes (the run cache) drops them when the count moves.
quint64 storeChangeCount();
void noteStoreChange();
