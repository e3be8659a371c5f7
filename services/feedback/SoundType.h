#pragma once
// The two layers of the layered player, each on its own mixer group.

enum class SoundType { BGM = 0, SFX = 1 };

inline const char* SoundTypeName(SoundType t) {
    return t == SoundType::BGM ? "BGM" : "SFX";
}
