/*
 * Translates one SDL event at a time into calls on the input feed. Keys pass through MapKey, and
 * pointer positions are scaled to pixels and flipped vertically. The return value tells the caller
 * whether to keep the window open, so events that mean nothing here still return true.
 */
#include "engine/render/detail/SdlInput.h"

namespace engine::render_detail {

Key MapKey(SDL_Keycode k) {
    // Letters, digits and function keys are mapped by offset, which needs each of these groups to
    // be consecutive and in the same order in Key: SDLK_c is A plus 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        // The Android back button acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

namespace {
int Button(uint8_t b) {
    // Left is 0 and right is 1; the middle button and any extra ones share 2.
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2;
}
}  // namespace

bool FeedSdlEvent(const SDL_Event& e, InputFeed& feed, const PointerMapping& map) {
    // SDL measures y downward from the top. With a height of 1200 and a scale of 2, y = 100
    // becomes 1200 - 200 = 1000.
    auto pos = [&](int x, int y) {
        return Vec2(static_cast<float>(x) * map.scaleX,
                    static_cast<float>(map.height) - static_cast<float>(y) * map.scaleY);
    };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            return e.window.event != SDL_WINDOWEVENT_CLOSE;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; those are ignored so a tap counts once.
            if (e.button.which != SDL_TOUCH_MOUSEID)
                feed.PointerDown(pos(e.button.x, e.button.y), Button(e.button.button));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                feed.PointerUp(pos(e.button.x, e.button.y), Button(e.button.button));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) feed.PointerMove(pos(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEWHEEL:
            // Wheel steps are amounts, not positions, so they are neither scaled nor flipped.
            feed.Scroll(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
            return true;
        case SDL_KEYDOWN:
            // The system's auto-repeat is dropped, so holding a key gives a single KeyDown until
            // it is released.
            if (!e.key.repeat) {
                const Key k = MapKey(e.key.keysym.sym);
                // Keys without a mapping are not reported, in either direction.
                if (k != Key::None) feed.KeyDown(k);
            }
            return true;
        case SDL_KEYUP: {
            const Key k = MapKey(e.key.keysym.sym);
            if (k != Key::None) feed.KeyUp(k);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace engine::render_detail
