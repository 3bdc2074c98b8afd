#include "tools/assetgen/Noise.h"

#include <cmath>

namespace assetgen {

namespace {

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

} // namespace

double Noise::lattice(std::int64_t x, std::int64_t y) const {
    std::uint64_t h = m_seed ^ (std::uint64_t(x) * 0x9E3779B97F4A7C15ull) ^
                      (std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::at(double x, double y) const {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = std::int64_t(fx);
    const auto iy = std::int64_t(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double a = lattice(ix, iy);
    const double b = lattice(ix + 1, iy);
    const double c = lattice(ix, iy + 1);
    const double d = lattice(ix + 1, iy + 1);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double Noise::fractal(double x, double y, int octaves) const {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is offset so that lattice points of different octaves do not line up.
        sum += weight * at(x + i * 17.3, y + i * 31.7);
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

} // namespace assetgen
