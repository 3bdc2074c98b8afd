/*
 * Computes each statistic afresh from the stored values, leaving their order untouched; an empty
 * set gives 0.
 */
#include "bench/Samples.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double Samples::percentile(double p) const {
    if (m_values.empty())
        return 0;
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    // Fractional index: four samples at p = 50 give 1.5, halfway between the second and third.
    const double rank = std::clamp(p, 0.0, 100.0) / 100 * double(sorted.size() - 1);
    const auto below = std::size_t(std::floor(rank));
    // At p = 100 below is already the last index; uncapped, above would run past the end.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = rank - double(below);
    return sorted[below] + share * (sorted[above] - sorted[below]);
}

double Samples::min() const {
    return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end());
}

double Samples::max() const {
    return m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end());
}

double Samples::mean() const {
    if (m_values.empty())
        return 0;
    // The 0.0 seed keeps the sum in double; an int 0 would truncate at every addition.
    return std::accumulate(m_values.begin(), m_values.end(), 0.0) / double(m_values.size());
}
