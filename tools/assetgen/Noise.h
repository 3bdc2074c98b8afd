#pragma once

#include <cstdint>

namespace assetgen {

// Smooth value noise on an integer lattice, and sums of octaves of it. Values lie in
// [0, 1]; one lattice cell is one unit of whatever space the caller samples in, so the
// same call gives the same picture at every output scale.
class Noise {
public:
    explicit Noise(std::uint64_t seed)
        : m_seed(seed) {}

    double at(double x, double y) const;
    double at(double x) const { return at(x, 0.5); }
    // Octaves of at(), each twice the frequency and half the weight of the one before.
    double fractal(double x, double y, int octaves) const;
    double fractal(double x, int octaves) const { return fractal(x, 0.5, octaves); }
    // A value in [0, 1) that changes at every lattice point, for per-cell choices.
    double lattice(std::int64_t x, std::int64_t y) const;

private:
    std::uint64_t m_seed;
};

} // namespace assetgen
