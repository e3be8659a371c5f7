#pragma once
// The studio stage: customers, portraits, camera settings, the global pause and the controls' tuning.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine

class Customers : public engine::Component {
public:
    // Sends the present customer away.
    void SayByeAndGo(bool instant, bool hideBubble, bool withEmotion) {
        (void)instant, (void)hideBubble, (void)withEmotion;
        ++byeCount_;
    }
    // Hides the customers (price-offer board).
    void DisableCustomers() { customersHidden_ = true; }
    int ByeCount() const { return byeCount_; }
    bool CustomersHidden() const { return customersHidden_; }

private:
    int byeCount_ = 0;
    bool customersHidden_ = false;
};

class Customer {
public:
    static inline float SayingByeSpeedup = 2.f;
};

// A picture of the wanted piece; those on the notepad carry a raw image.
class Portrait : public engine::Component {
public:
    bool notepad = false;
    bool HasRawImage() const { return notepad; }
    void InitWith(engine::Texture2D* texture, const engine::Color& border) {
        texture_ = texture;
        border_ = border;
    }
    engine::Texture2D* GetTexture() const { return texture_.Get(); }

private:
    engine::Ref<engine::Texture2D> texture_;
    engine::Color border_{0, 0, 0, 0};
};

class ClearAndNextUI {
public:
    static inline float MinAnimateNextProgressionOverride = 0.f;
};

class PlayableDirectorSwipeControl {
public:
    static inline float SpeedMultiplier = 1.15f;
};

// Position, rotation, field of view and clip planes of a camera.
struct CameraSettings {
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;

    static CameraSettings Capture(engine::Camera* camera);
    static CameraSettings Lerp(const CameraSettings& a, const CameraSettings& b, float t);
    void ApplyTo(engine::Camera* camera) const;
};

// Counted global pause.
class Pause {
public:
    static bool isPaused() { return count_ > 0; }
    static void DoPause(bool pause) {
        count_ += pause ? 1 : -1;
        if (count_ < 0) count_ = 0;
    }
    static void ResetForTests() { count_ = 0; }

private:
    static inline int count_ = 0;
};
