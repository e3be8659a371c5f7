#pragma once
// Turns SDL events into the engine's input feed: the mouse acts as the finger, positions in pixels from
// the bottom left.

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine::render_detail {

struct PointerMapping {
    float scaleX = 1.f, scaleY = 1.f;  // window points -> drawable pixels
    int height = 0;                    // drawable height, for the flip to a bottom-left origin
};

Key MapKey(SDL_Keycode k);
// Feeds one event; returns false when it asks the window to close.
bool FeedSdlEvent(const SDL_Event& e, InputFeed& feed, const PointerMapping& map);

}  // namespace engine::render_detail
