#pragma once

#include <QStringView>
#include <cstdint>

namespace assetgen {

// SplitMix64: a tiny generator whose output is fixed by its seed on every platform and
// compiler, so the same seed always draws the same picture (std::rand and the standard
// distributions are not portable, and time would make every run different).
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed) {}

    // A generator seeded from a name, so every asset has its own stream that does not
    // shift when other assets are added or drawn in another order.
    static Rng forName(QStringView name, std::uint64_t salt = 0) {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a offset basis
        for (QChar c : name) {
            hash ^= c.unicode();
            hash *= 1099511628211ull; // FNV-1a prime
        }
        return Rng(hash ^ (salt * 0x9E3779B97F4A7C15ull));
    }

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), from the top 53 bits.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t m_state;
};

} // namespace assetgen
