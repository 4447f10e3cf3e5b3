#pragma once
// A store file's writer waits `ms` for a lock another program holds while this lives: for a test
// whose other program holds on until the test lets it go, where the wait only costs time.
#include "store/storefile_io.h"

class ShortStoreWait {
public:
    explicit ShortStoreWait(int ms) : m_before(storeio::LockedFile::heldWaitMs.exchange(ms)) {}
    ~ShortStoreWait() { storeio::LockedFile::heldWaitMs.store(m_before); }
    ShortStoreWait(const ShortStoreWait&) = delete;
    ShortStoreWait& operator=(const ShortStoreWait&) = delete;

private:
    int m_before;
};
