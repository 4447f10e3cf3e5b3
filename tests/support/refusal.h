#pragma once
// The file and the reason a call failed with, for tests ("none" when it went through): a store
// error names both, any other failure its text.
#include "store/storefile.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

inline std::pair<QString, QString> refusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const StoreError& e) {
        return {e.path(), e.message()};
    } catch (const std::exception& e) {
        return {QString(), QString::fromUtf8(e.what())};
    }
    return {QString(), QStringLiteral("none")};
}
