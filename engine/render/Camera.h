#pragma once
// Cameras. Screen points are pixels from the bottom left with z = distance in front of the camera
// (world units along its forward axis); viewport points are 0..1 over the camera's viewport rect.
// The screen size is read from Screen on every call unless the camera renders into a texture.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Every enabled camera on an active object.
    static const std::vector<Camera*>& All();

    bool IsOrthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    float GetFieldOfView() const { return fov_; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    float GetOrthographicSize() const { return orthoSize_; }  // half height in world units
    void SetOrthographicSize(float s) { orthoSize_ = s; }
    float GetNearClipPlane() const { return near_; }
    void SetNearClipPlane(float n) { near_ = n; }
    float GetFarClipPlane() const { return far_; }
    void SetFarClipPlane(float f) { far_ = f; }
    float GetDepth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    // Normalised viewport rect (0..1) and its pixels on the current target.
    Rect GetRect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    Rect GetPixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    float GetAspect() const;

    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    CameraClearFlags GetClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color GetBackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    uint32_t GetCullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t m) { cullingMask_ = m; }

    // Matrices: camera space looks along +Z (left-handed); projection to GL clip space.
    Mat4 GetWorldToCameraMatrix() const;
    Mat4 GetCameraToWorldMatrix() const;
    Mat4 GetProjectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    ENGINE_REFLECTED;
    Vec2 TargetSize() const;

    bool orthographic_ = false;
    float fov_ = 60.f;
    float orthoSize_ = 5.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    float depth_ = 0.f;
    Rect rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> target_;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.19f, 0.3f, 0.47f, 1.f};
    uint32_t cullingMask_ = 0xffffffffu;
    bool registered_ = false;
};

}  // namespace engine
