/*
 * Computes medians and paired ratios and prints them for the table. An empty input gives 0 rather
 * than an error, so callers need no check before formatting.
 */
#include "bench/Stats.h"

#include <algorithm>
#include <cstdio>

namespace murvo::bench {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Divides pair by pair before taking the median: 2/1 and 9/3 give 2.5, while the medians 5.5 and 2
// would give 2.75. Pairs whose peer value is not positive are left out.
double Paired::ratio() const {
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < peer.size(); ++i)
        if (peer[i] > 0) ratios.push_back(ours[i] / peer[i]);
    return median(ratios);
}

namespace {
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

// The unit is chosen before rounding: 0.0123 prints as "12.3 ms", 0.25 as "250 ms", and 0.9996 as
// "1000 ms".
std::string formatSeconds(double seconds) {
    if (seconds >= 10) return printed("%.1f s", seconds);
    if (seconds >= 1) return printed("%.2f s", seconds);
    if (seconds >= 0.1) return printed("%.0f ms", seconds * 1e3);
    if (seconds >= 0.01) return printed("%.1f ms", seconds * 1e3);
    return printed("%.2f ms", seconds * 1e3);
}

std::string formatKiB(double kib) { return printed("%.1f MiB", kib / 1024); }

// Three decimals, so that a ratio a hair above its target does not print as the target.
std::string formatRatio(double ratio) { return printed("%.3f x", ratio); }

}  // namespace murvo::bench
