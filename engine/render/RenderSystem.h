#pragma once
// Draws every enabled camera (lowest depth first) into its target texture or the display's back
// buffer, with the world's renderers and lights. Made on demand: cameras and renderers ask for it
// when they are enabled, so the app only needs a Display (see Display.h).

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

class RenderSystem : public WorldSystem {
public:
    int Order() const override { return 100; }
    void OnRender() override;

    // Draws one camera now (also used by code that renders a camera by hand).
    void RenderCamera(Camera& camera, RenderDevice& device);

    // Ambient light added to every lit surface.
    Color GetAmbient() const { return ambient_; }
    void SetAmbient(const Color& c) { ambient_ = c; }

    // Sorting layers, back to front; unknown names sort with "Default".
    static void SetSortingLayers(std::vector<std::string> names);
    static int SortingLayerIndex(const std::string& name);

    // Draw calls submitted in the last frame.
    int GetLastFrameDrawCalls() const { return lastDrawCalls_; }

private:
    Color ambient_{0.35f, 0.35f, 0.38f, 1.f};
    int lastDrawCalls_ = 0;
};

// Makes sure the render system exists in the object's world (called from OnEnable of cameras/renderers).
void EnsureRenderSystem(const Component& c);

}  // namespace engine
