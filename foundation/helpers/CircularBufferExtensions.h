/*
 * Gives the arithmetic mean of the samples a ring currently holds, for floats and for two- and
 * three-part vectors. Each overload reads by position from oldest to newest and leaves the ring
 * unchanged.
 */
#pragma once
// Averages of the rings the drag and swipe inputs keep.

#include "engine/math/Types.h"
#include "foundation/helpers/CircularBuffer.h"

namespace Brae::Containers {

struct CircularBufferExtensions {
    static float GetAverage(const CircularBuffer<float>& ring) {
        // Without this an empty ring would divide by zero.
        if (ring.isEmpty()) return 0.f;
        float sum = 0.f;
        for (int i = 0; i < ring.GetCount(); ++i)
            sum += ring.Get(i);
        // Divides by the number held, not the capacity: a ring of 5 holding 2 and 4 gives 3.
        return sum / static_cast<float>(ring.GetCount());
    }
    static engine::Vec2 GetAverage(const CircularBuffer<engine::Vec2>& ring) {
        if (ring.isEmpty()) return engine::Vec2(0.f);
        engine::Vec2 sum(0.f);
        for (int i = 0; i < ring.GetCount(); ++i)
            sum += ring.Get(i);
        return sum / static_cast<float>(ring.GetCount());
    }
    static engine::Vec3 GetAverage(const CircularBuffer<engine::Vec3>& ring) {
        if (ring.isEmpty()) return engine::Vec3(0.f);
        engine::Vec3 sum(0.f);
        for (int i = 0; i < ring.GetCount(); ++i)
            sum += ring.Get(i);
        return sum / static_cast<float>(ring.GetCount());
    }
};

}  // namespace Brae::Containers
