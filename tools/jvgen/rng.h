#pragma once
// A small deterministic random source: the same seed gives the same feed on every machine, which
// the standard library's distributions do not promise.
#include <cmath>
#include <cstdint>
#include <vector>

namespace jvgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform integer in [lo, hi].
    int range(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    bool chance(double p) { return real() < p; }
    double normal()
    {
        const double u = 1.0 - real();
        const double v = real();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[std::size_t(range(0, int(v.size()) - 1))]; }
    // An index drawn with the given weights (all >= 0, not all 0).
    int weighted(const std::vector<double>& w)
    {
        double total = 0;
        for (double x : w)
            total += x;
        double r = real() * total;
        for (std::size_t i = 0; i < w.size(); ++i) {
            r -= w[i];
            if (r < 0)
                return int(i);
        }
        return int(w.size()) - 1;
    }
    // A seed for an independent stream (a day, a race), so that one part does not shift another.
    std::uint64_t fork(std::uint64_t salt) { return next() ^ (salt * 0xD6E8FEB86659FD93ull); }

private:
    std::uint64_t m_state;
};

} // namespace jvgen
