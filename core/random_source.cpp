#include "random_source.h"

#include <chrono>
#include <random>

namespace quillow {

float ClockRandomSource::next()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
    // 24 random bits give every float in [0, 1) on a 2^-24 grid and never 1,
    // which generate_canonical<float> can return after rounding.
    const auto bits = generator() >> 8;
    return static_cast<float>(bits) / 16777216.0f;
}

}  // namespace quillow
