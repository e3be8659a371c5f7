#pragma once
// The shared random generator the foundation draws from. Tests swap in a scripted one.

#include <cstdint>

namespace Ostrel::Core {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Float in [minInclusive, maxInclusive].
    virtual float Range(float minInclusive, float maxInclusive) = 0;
};

// The generator in use; by default the engine's shared one.
RandomSource& SharedRandom();
// Replaces the generator (nullptr restores the default); the caller keeps ownership.
void SetSharedRandom(RandomSource* source);
// Reseeds the engine's shared generator.
void SeedSharedRandom(uint32_t seed);

}  // namespace Ostrel::Core
