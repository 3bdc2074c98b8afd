#pragma once

#include <cstddef>
#include <vector>

// A set of measurements (milliseconds, KiB, ratios) and the order statistics read from them.
class Samples {
public:
    void add(double value) { m_values.push_back(value); }
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    const std::vector<double> &values() const { return m_values; }

    double median() const { return percentile(50); }
    // The value below which p percent of the samples lie, interpolated between neighbours.
    double percentile(double p) const;
    double min() const;
    double max() const;
    double mean() const;

private:
    std::vector<double> m_values;
};
