#pragma once

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace tween_test {

// Something to animate that can be destroyed like a scene object.
struct Thing : engine::Object {
    float value = 0.f;
    engine::Vec3 position{0.f};
    engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
    engine::Color color{1.f, 1.f, 1.f, 1.f};
    void Destroy() { MarkDestroyed(); }
};

class TweenTest : public testing::Test {
protected:
    void SetUp() override { engine::TweenManager::SetCurrent(&manager); }
    void TearDown() override { engine::TweenManager::SetCurrent(nullptr); }
    // Advances scaled and real time alike by dt, n times.
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            manager.Update(dt, dt);
    }
    engine::Tween FloatTween(float& v, float end, float duration) {
        return engine::Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
    engine::TweenManager manager;
};

}  // namespace tween_test
