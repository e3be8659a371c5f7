#pragma once
// A device that draws nothing but honours clears and read-back on CPU buffers. It stays cheap over long
// headless runs: the back buffer is filled only when something reads it, and draw calls are kept only
// while a test asks for them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class NullDevice : public RenderDevice {
public:
    NullDevice(int width, int height);
    const char* GetName() const override { return "null"; }
    bool IsNull() const override { return true; }
    int GetBackBufferWidth() const override { return width_; }
    int GetBackBufferHeight() const override { return height_; }
    void ResizeBackBuffer(int width, int height) override;
    void BeginPass(RenderTexture* target, const PixelRect& viewport) override;
    void Clear(bool color, bool depth, const Color& c) override;
    void SetFrame(const FrameParams& frame) override { frame_ = frame; }
    void Draw(const DrawCall& call) override;
    void EndPass() override {}
    bool ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<Color32>& out) override;
    void Present() override;
    // Runs the CPU glow on the pixels (the back buffer's pending clears are applied first).
    void ApplyGlow(RenderTexture* target, const PixelRect& viewport, const GlowSettings& settings) override;

    const FrameParams& GetLastFrame() const { return frame_; }
    // Keeps every draw call from now on (off by default), for tests that check what was submitted.
    void RecordDraws(bool on);
    const std::vector<DrawCall>& GetDrawLog() const { return log_; }
    void ClearDrawLog() { log_.clear(); }
    // Meshes whose uploads are being accounted (those drawn and not yet destroyed).
    size_t TrackedMeshCount() const { return uploads_.size(); }

private:
    struct PendingClear {
        PixelRect rect;
        Color32 color;
    };
    struct Upload {
        std::shared_ptr<ObjectControl> control;
        MeshUploadState state;
    };
    std::vector<Color32>* Buffer(RenderTexture* rt, int& w, int& h);
    void FlushBackBuffer();
    void Sweep();

    int width_ = 1, height_ = 1;
    std::vector<Color32> back_;  // empty until read
    std::vector<PendingClear> pending_;
    RenderTexture* target_ = nullptr;
    PixelRect viewport_;
    FrameParams frame_;
    bool recordDraws_ = false;
    std::vector<DrawCall> log_;
    std::vector<std::pair<int64_t, Upload>> uploads_;
};

}  // namespace engine
