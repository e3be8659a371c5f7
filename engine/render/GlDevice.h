#pragma once
// OpenGL 3.3 core device. Needs a current context (SDL window or EGL surfaceless) when constructed
// and whenever it is used. Headless contexts draw into an own off-screen back buffer.

#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

class GlDevice : public RenderDevice {
public:
    // ownBackBuffer: draw the "screen" into an off-screen framebuffer (headless).
    GlDevice(int width, int height, bool ownBackBuffer);
    ~GlDevice() override;

    // False when the shaders failed to build (the reason is logged).
    bool IsReady() const;
    const char* GetName() const override { return "opengl"; }
    const std::string& GetRendererString() const;

    int GetBackBufferWidth() const override;
    int GetBackBufferHeight() const override;
    void ResizeBackBuffer(int width, int height) override;
    void BeginPass(RenderTexture* target, const PixelRect& viewport) override;
    void Clear(bool color, bool depth, const Color& c) override;
    void SetFrame(const FrameParams& frame) override;
    void Draw(const DrawCall& call) override;
    void EndPass() override;
    bool ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<Color32>& out) override;
    void Present() override;
    void ApplyGlow(RenderTexture* target, const PixelRect& viewport, const GlowSettings& settings) override;

    // Waits until the GPU finished (benchmarks).
    void Finish();
    // Sends what changed of the mesh now, as its next draw would (warming meshes up, timing transfers).
    void UploadMesh(const Mesh& mesh);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
