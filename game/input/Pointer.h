#pragma once
// The game's single primary pointer (first touch or the left mouse button).

#include "engine/input/Input.h"
#include "engine/math/Types.h"
#include "engine/time/Time.h"

namespace Pointer {
inline bool Down() {
    return engine::Input::GetMouseButtonDown(0);
}
inline bool Held() {
    return engine::Input::GetMouseButton(0);
}
inline bool Up() {
    return engine::Input::GetMouseButtonUp(0);
}
inline engine::Vec2 Position() {
    return engine::Vec2(engine::Input::MousePosition());
}
inline float Width() {
    return static_cast<float>(engine::Screen::Width());
}
inline float Height() {
    return static_cast<float>(engine::Screen::Height());
}

// Presses and releases for components that work in physics steps: a frame that runs no fixed step would
// otherwise lose them, so Update keeps them for the next step.
class Latch {
public:
    void Update() {
        if (seen_ == engine::Time::FrameCount()) return;
        if (Down()) down_ = true;
        if (Up()) up_ = true;
    }
    bool TakeDown() {
        if (Down()) {
            seen_ = engine::Time::FrameCount();
            down_ = false;
            return true;
        }
        const bool d = down_;
        down_ = false;
        return d;
    }
    bool TakeUp() {
        if (Up()) {
            seen_ = engine::Time::FrameCount();
            up_ = false;
            return true;
        }
        const bool u = up_;
        up_ = false;
        return u;
    }

private:
    int64_t seen_ = -1;
    bool down_ = false, up_ = false;
};

}  // namespace Pointer
