#include "foundation/core/RandomSource.h"

namespace Ostrel::Core {

namespace {

class XorShiftRandom final : public RandomSource {
public:
    void Seed(uint32_t seed) {
        state_ = seed ? seed : 0x9E3779B9u;
        for (int i = 0; i < 4; ++i)
            Next();
    }
    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
    }
    float Range(float minInclusive, float maxInclusive) override {
        const float t = static_cast<float>(Next() % 0x1000000u) / static_cast<float>(0xFFFFFF);
        return minInclusive + (maxInclusive - minInclusive) * t;
    }

private:
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t state_ = 0x9E3779B9u;
};

XorShiftRandom& Default() {
    static XorShiftRandom instance;
    return instance;
}

RandomSource*& Current() {
    static RandomSource* current = nullptr;
    return current;
}

}  // namespace

RandomSource& SharedRandom() {
    return Current() ? *Current() : Default();
}
void SetSharedRandom(RandomSource* source) {
    Current() = source;
}
void SeedSharedRandom(uint32_t seed) {
    Default().Seed(seed);
}

}  // namespace Ostrel::Core
