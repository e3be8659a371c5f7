#pragma once
// The UI's place in the frame: in the input phase it lays the canvases out and runs the event system;
// after LateUpdate it lays them out again; after the cameras it draws every canvas through the render
// device (batched textured triangles, clipped by masks). Made on demand by canvases, graphics and event
// systems.

#include <vector>

#include "engine/core/World.h"
#include "engine/math/Rect.h"

namespace engine {
class Camera;
class RenderDevice;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class GraphicRaycaster;

// One graphic in draw order.
struct UiDrawEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;               // the canvas whose sorting applies
    GraphicRaycaster* raycaster = nullptr;  // who hits it (null: nobody)
    Camera* camera = nullptr;               // null: overlay (world = screen pixels)
    int rank = 0;                           // 0 camera and world canvases, 1 overlays (drawn last)
    int sortingOrder = 0;
    int depth = 0;               // increasing in draw order
    float alpha = 1.f;           // of the canvas groups above
    bool blocksRaycasts = true;  // canvas groups above allow hits
    bool clipped = false;        // masks above: `clip` in screen pixels
    Rect clip;
};

class UiSystem : public WorldSystem {
public:
    int Order() const override { return 150; }  // after the render system, before debug overlays
    void OnInput() override;
    void OnLateUpdate() override;
    void OnRender() override;

    static UiSystem* Find();  // the current world's, or null

    // Places root canvases, runs layout groups and size fitters, and places every rectangle.
    void UpdateCanvases();
    // Every drawable graphic in draw order (back to front).
    const std::vector<UiDrawEntry>& CollectGraphics();
    // Draws all canvases into the device's back buffer.
    void Draw(RenderDevice& device);

    int GetLastDrawCalls() const { return lastDrawCalls_; }
    int GetLastVertexCount() const { return lastVertices_; }

private:
    std::vector<UiDrawEntry> entries_;
    int collectedFrame_ = -1;
    int lastDrawCalls_ = 0;
    int lastVertices_ = 0;
};

// Makes sure the object's world has a UI system (called when canvases, graphics and event systems wake).
void EnsureUiSystem(const Component& c);

}  // namespace engine::ui
