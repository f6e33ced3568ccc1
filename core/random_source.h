#pragma once

namespace quillow {

// A source of single-precision values r with 0 <= r < 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

// Reseeds a generator from a high-resolution clock before every value, so
// each draw starts from the moment it is made.
class ClockRandomSource final : public RandomSource {
public:
    float next() override;
};

}  // namespace quillow
