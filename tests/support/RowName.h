#pragma once

#include <concepts>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

// The one way a table names its rows: a row is a struct with a `label` (letters, digits and
// underscores), which names it in the test's name and in what a failure prints of it.
namespace rows {

template <typename T>
concept Labelled = requires(const T &row) {
    std::string(row.label);
};

// What may stand in a row of ::testing::Combine: a labelled row, or a plain name.
template <typename T>
concept Named = Labelled<T> || std::convertible_to<T, const char *>;

// What GoogleTest prints of a row (`GetParam() = ...`): its label. A table's file says
// `using rows::PrintTo;` in the namespace of its rows, where GoogleTest looks for a printer.
template <Labelled T> void PrintTo(const T &row, std::ostream *os) {
    *os << row.label;
}

template <Labelled T> std::string labelOf(const T &row) {
    return row.label;
}

inline std::string labelOf(const char *name) {
    return name;
}

// A row of ::testing::Combine: its parts' labels joined by "_".
template <Named... T> std::string labelOf(const std::tuple<T...> &row) {
    return std::apply(
        [](const T &...part) {
            std::string name;
            ((name += (name.empty() ? "" : "_") + labelOf(part)), ...);
            return name;
        },
        row);
}

// The rows' names for INSTANTIATE_TEST_SUITE_P: `..., rows::ByLabel())`.
struct ByLabel {
    template <typename T> std::string operator()(const ::testing::TestParamInfo<T> &info) const {
        return labelOf(info.param);
    }
};

// How a test's app is touched, for the tables that run both ways: the mouse on a desktop's
// window, or a finger on a phone's screen (TestApp's `device`).
struct Input {
    const char *label;
    bool device;
};

inline constexpr Input kInputs[] = {{"mouse", false}, {"finger", true}};

} // namespace rows
