#pragma once
// What the show step asks of the glow items, which live above it: whether the finished piece glows, how
// it is dressed for the dark, and switching the night lights and the screens' light look. Until the glow
// items and the screens install these, the show has no glow view.

#include <functional>

namespace engine {
class GameObject;
}

struct ShowGlowHooks {
    static inline std::function<bool()> isNeeded;
    // Gives the piece under the level root its glow material or night lights.
    static inline std::function<void(engine::GameObject* root)> setUp;
    // Fades every night light of the scene to day (true) or night (false).
    static inline std::function<void(bool on)> lights;
    // The screens hide their bars while the room is dark.
    static inline std::function<void(bool on)> screens;

    static bool IsNeeded() { return isNeeded && isNeeded(); }
    static void SetUp(engine::GameObject* root) {
        if (setUp) setUp(root);
    }
    static void Light(bool on) {
        if (lights) lights(on);
        if (screens) screens(on);
    }
};
