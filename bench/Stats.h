#pragma once

// Medians of paired runs: ours and the peer's, measured alternately in the
// same run so that both see the same machine.

#include <string>
#include <vector>

namespace murvo::bench {

// The median; 0 for no values.
double median(std::vector<double> values);

struct Paired {
    std::vector<double> ours;
    std::vector<double> peer;

    void add(double oursValue, double peerValue) {
        ours.push_back(oursValue);
        peer.push_back(peerValue);
    }
    double oursMedian() const { return median(ours); }
    double peerMedian() const { return median(peer); }
    // The median of ours[i] / peer[i]: robust against a slow moment of the
    // machine, which hits both halves of a pair.
    double ratio() const;
};

// "12.3 ms", "1.25 s"
std::string formatSeconds(double seconds);
// "34.5 MiB"
std::string formatKiB(double kib);
// "0.423 x"
std::string formatRatio(double ratio);

}  // namespace murvo::bench
