#pragma once
// The final show's glow view: dresses the finished piece for the dark and switches the night lights.
// The show step reaches it through its glow hooks, which this installs.

namespace engine {
class GameObject;
}

class GlowShowView {
public:
    // With a glow clay the head takes the glow material beside its own; with a glow item it fades to night
    // itself. Every placed item that does not glow fades to night too.
    static void SetUp(engine::GameObject* root);
    // Room light on (day) or off (night) for every night light of the scene.
    static void SwitchLight(bool on);
};
