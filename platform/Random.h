#pragma once

#include <random>

namespace murvo::platform {

// Uniform numbers in [0, 1); every draw is fresh.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    // Seeds the generator anew from the clock and the system's entropy.
    virtual void reseed() = 0;
};

class SystemRandom final : public RandomSource {
public:
    SystemRandom() { reseed(); }
    double next() override;
    void reseed() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace murvo::platform
