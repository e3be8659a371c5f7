#pragma once
// Moves designed as "so far per frame" at 60 frames a second, kept the same at any frame rate.

#include "engine/time/Time.h"

struct IceFrameStep {
    static constexpr float kDesignRate = 60.f;
    static float Scaled(float perFrame) { return perFrame * engine::Time::DeltaTime() * kDesignRate; }
};
