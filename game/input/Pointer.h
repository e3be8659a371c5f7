#pragma once
// The game's single primary pointer (first touch or the left mouse button).

#include "engine/input/Input.h"
#include "engine/math/Types.h"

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
}  // namespace Pointer
