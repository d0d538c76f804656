#include "Random.h"

#include <chrono>
#include <cmath>

namespace murvo::platform {

double SystemRandom::next() {
    // generate_canonical may round up to exactly 1 (LWG 2524); the range is half-open.
    const double x = std::generate_canonical<double, 53>(engine_);
    return x < 1.0 ? x : std::nextafter(1.0, 0.0);
}

void SystemRandom::reseed() {
    std::random_device device;
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), unsigned(ticks), unsigned(ticks >> 32)};
    engine_.seed(seed);
}

}  // namespace murvo::platform
