#pragma once
// Store benchmarks: each file registers its cases; bench_store runs them all (or those whose name
// contains the first argument) on a fresh store in a temporary folder and prints records per second.
#include <QString>

#include <functional>

namespace bench {

struct Case {
    const char* name;
    std::function<void()> run; // runs its phases with phase()
};

// Registers a case at static initialisation.
struct Register {
    Register(const char* name, std::function<void()> run);
};

// Times one phase of n records and prints its rate.
void phase(const char* name, int n, const std::function<void(int)>& body);

// Empties the store: a new data folder with its record folders.
void freshStore();

} // namespace bench
