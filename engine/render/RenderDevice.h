#pragma once
// The drawing back end seen by the render system: targets, clears, mesh draws and read-back.
// Two implementations: NullDevice (tests, no GPU) and the OpenGL 3.3 core device (window or EGL).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/GlowSettings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

struct LightData {
    LightType type = LightType::Directional;
    Vec3 color{1.f};  // colour times intensity
    Vec3 position{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // the way the light travels
    float range = 10.f;
    float spotAngle = 30.f;  // full cone, degrees
};

struct FrameParams {
    Mat4 view{1.f};  // world -> camera, camera looks along +Z
    Mat4 projection{1.f};
    Vec3 cameraPosition{0.f};
    Color ambient{0.35f, 0.35f, 0.38f, 1.f};
    std::vector<LightData> lights;  // the first four are used
};

struct DrawCall {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;  // null draws magenta
    Mat4 model{1.f};
    PixelRect scissor{};  // empty: the pass's viewport
};

struct DeviceStats {
    int drawCalls = 0;
    int fullMeshUploads = 0;
    int partialMeshUploads = 0;
    size_t meshBytesUploaded = 0;
    int textureUploads = 0;
    size_t textureBytesUploaded = 0;
    int glowPasses = 0;
    void Reset() { *this = DeviceStats{}; }
};

// What a device must send to keep its copy of a mesh current.
struct MeshUploadPlan {
    bool vertices = false;            // something to send at all
    bool reallocate = false;          // buffers must be rebuilt (layout or count change)
    int first = 0, count = 0;         // vertex range to send otherwise
    std::vector<VertexRange> ranges;  // the changed runs within it (what is actually sent)
    uint32_t attributes = 0;          // which attributes changed
    bool indices = false;             // index buffer to resend
};

// Per-mesh bookkeeping shared by the devices: the versions a device copy was made from.
struct MeshUploadState {
    uint64_t vertexVersion = 0;
    uint64_t layoutVersion = 0;
    uint64_t indexVersion = 0;
    // Computes the plan and records the mesh's current versions as uploaded.
    MeshUploadPlan Plan(const Mesh& mesh);
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual const char* GetName() const = 0;
    virtual bool IsNull() const { return false; }

    // Size of the back buffer (the window, or the headless off-screen frame).
    virtual int GetBackBufferWidth() const = 0;
    virtual int GetBackBufferHeight() const = 0;
    virtual void ResizeBackBuffer(int width, int height) = 0;

    // Starts drawing into `target` (null: back buffer) within `viewport` (pixels from the bottom left).
    virtual void BeginPass(RenderTexture* target, const PixelRect& viewport) = 0;
    virtual void Clear(bool color, bool depth, const Color& c) = 0;
    virtual void SetFrame(const FrameParams& frame) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    virtual void EndPass() = 0;

    // Reads `rect` of `source` (null: back buffer) into `out`, bottom row first. False when outside.
    virtual bool ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<Color32>& out) = 0;

    // Makes the bright parts of `viewport` in `target` (null: back buffer) glow; between passes.
    virtual void ApplyGlow(RenderTexture* target, const PixelRect& viewport,
                           const GlowSettings& settings) = 0;

    virtual void Present() {}

    DeviceStats& GetStats() { return stats_; }

protected:
    DeviceStats stats_;
};

// The device the render system and Texture2D::ReadPixels use (set by the Display; null when none).
RenderDevice* GetRenderDevice();
void SetRenderDevice(RenderDevice* device);

}  // namespace engine
