#pragma once
// Screen-space drawing after every camera (the UI layer draws through this). Positions are pixels
// from the bottom left of the back buffer; triangles are drawn in submission order, unlit, with
// vertex colours, alpha blending and no depth test.
//
//   int id = engine::Overlay::Add(10, [](engine::OverlayPainter& p) { p.DrawTriangles(verts, indices, tex);
//   }); engine::Overlay::Remove(id);

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct OverlayVertex {
    Vec2 position{0.f};  // pixels
    Vec2 uv{0.f};
    Color color{1, 1, 1, 1};
};

class OverlayPainter {
public:
    OverlayPainter(RenderDevice& device, int width, int height);
    ~OverlayPainter();
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // texture null: plain colour. clip: pixels kept (null: the whole screen). material: replaces the
    // default unlit one (its "_MainTex" is set to `texture`).
    void DrawTriangles(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                       Texture* texture = nullptr, const PixelRect* clip = nullptr,
                       const Material* material = nullptr);
    int GetDrawCount() const { return used_; }

private:
    RenderDevice& device_;
    int width_, height_;
    int used_ = 0;
};

class Overlay {
public:
    using Drawer = std::function<void(OverlayPainter&)>;
    // Lower order draws first (further back). Returns an id for Remove.
    static int Add(int order, Drawer drawer);
    static void Remove(int id);
    static bool Has(int id);
    // Runs every drawer into the device's back buffer; the caller runs it once the cameras have drawn.
    static void DrawAll(RenderDevice& device);
};

}  // namespace engine
