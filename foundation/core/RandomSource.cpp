/*
 * SharedRandom looks up a replaceable pointer on each call and falls back to an engine-backed
 * source when it is null, so a swap shows at the next call.
 */
#include "foundation/core/RandomSource.h"

#include "engine/math/Random.h"

namespace Ostrel::Core {

namespace {

// Draws from the engine's shared generator, which start-up seeds.
class EngineRandom final : public RandomSource {
public:
    int Range(int minInclusive, int maxExclusive) override {
        return engine::Random::Range(minInclusive, maxExclusive);
    }
    float Range(float minInclusive, float maxInclusive) override {
        return engine::Random::Range(minInclusive, maxInclusive);
    }
};

// Returned by reference so that SetSharedRandom can write through it.
RandomSource*& Current() {
    static RandomSource* current = nullptr;
    return current;
}

}  // namespace

RandomSource& SharedRandom() {
    static EngineRandom engineRandom;
    return Current() ? *Current() : engineRandom;
}
// The source must outlive its use here; pass nullptr before destroying it.
void SetSharedRandom(RandomSource* source) {
    Current() = source;
}
void SeedSharedRandom(uint32_t seed) {
    engine::Random::InitState(seed);
}

}  // namespace Ostrel::Core
