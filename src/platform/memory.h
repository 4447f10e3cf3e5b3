#pragma once
// Memory the program holds without using it, given back to the system: the heap keeps the pages of
// what a closed window freed (its grid's rows) until it is trimmed, and caches that keep freed
// blocks for reuse register a release here.
#include <functional>

namespace memory {

// fn frees what its cache keeps for reuse; called before every trim.
void addRelease(std::function<void()> fn);

// Calls the releases, then returns the heap's free pages to the system.
void giveBack();

// giveBack once the event being handled is done (after the windows closing meanwhile are gone);
// several calls before then give back once.
void giveBackLater();

} // namespace memory
