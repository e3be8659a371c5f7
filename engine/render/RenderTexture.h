#pragma once
// Render targets. The device owns the GPU side; the null device keeps a CPU colour buffer instead.

#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Default, Depth };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int GetDepth() const { return depth_; }
    RenderTextureFormat GetFormat() const { return format_; }
    // Resizing releases the GPU side; it is recreated on the next use.
    bool SetSize(int width, int height);

    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // Target of Texture2D::ReadPixels; null means the display's back buffer.
    static RenderTexture* GetActive();
    static void SetActive(RenderTexture* rt);

    static std::shared_ptr<RenderTexture> GetTemporary(
        int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

    // CPU colour buffer (bottom row first), used by the null device and as the read-back cache.
    std::vector<Color32>& CpuPixels() { return cpu_; }
    const std::vector<Color32>& CpuPixels() const { return cpu_; }

    // Slot for the device's own data (framebuffer ids); opaque to everyone else.
    struct DeviceData {
        virtual ~DeviceData() = default;
    };
    std::unique_ptr<DeviceData>& GetDeviceData() { return deviceData_; }

private:
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    std::vector<Color32> cpu_;
    std::unique_ptr<DeviceData> deviceData_;
};

}  // namespace engine
