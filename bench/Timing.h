#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

// Nanoseconds one call of f takes, by the steady clock.
template <class F> double timeNs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto end = std::chrono::steady_clock::now();
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
}

// The median of the values; 0 for none. Medians keep a measurement that another process
// interrupted from moving the result.
inline double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

// Median of a[i] / b[i]: the ratio of two things measured side by side, turn about, so that
// the load of the machine at any moment weighs on both alike.
inline double medianRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ratios.push_back(a[i] / b[i]);
    }
    return medianOf(ratios);
}
