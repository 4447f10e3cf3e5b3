#pragma once
// Another program writing the demo of a program folder: a child process holds the writer's lock.
#include "platform/demofeed.h"
#include "support/lock_holder.h"
#include "support/temp_store.h"

#include <memory>

// Null when the lock could not be taken.
inline std::unique_ptr<LockHolder> anotherDemoWriter(const DemoFeedFiles& files)
{
    if (!writeFileBytes(files.lockFile(), ""))
        return nullptr;
    auto holder = std::make_unique<LockHolder>(files.lockFile(), -1);
    return holder->held() ? std::move(holder) : nullptr;
}
