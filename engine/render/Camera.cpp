/*
 * Keeps the list of enabled cameras and turns camera settings into matrices, points and rays. No
 * matrix or size is cached: the geometry queries work from the current target size, viewport rect
 * and Transform, so a change shows in the next call. Points pass between world, viewport and
 * screen space; the two world/viewport functions hold the projection maths, and the screen and ray
 * functions build on them. Those two must stay inverses of each other and agree with
 * GetProjectionMatrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
std::vector<Camera*>& Registry() {
    // Never destroyed: components may outlive static destruction order at exit.
    static auto* all = new std::vector<Camera*>();
    return *all;
}
}  // namespace

Camera::~Camera() {
    // Covers a camera destroyed while still listed, which would leave a dangling pointer in the
    // list.
    if (registered_) std::erase(Registry(), this);
}

const std::vector<Camera*>& Camera::All() {
    return Registry();
}

Camera* Camera::Main() {
    // The list is in order of enabling, so among several tagged cameras the earliest enabled wins;
    // disabling and re-enabling one moves it to the back.
    for (Camera* c : Registry())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() {
    EnsureRenderSystem(*this);
    // The flag keeps a repeated enable from listing the camera twice.
    if (!registered_) Registry().push_back(this);
    registered_ = true;
}

void Camera::OnDisable() {
    if (registered_) std::erase(Registry(), this);
    registered_ = false;
}

void Camera::SetFieldOfView(float degrees) {
    // Keeps tan(fov / 2) finite and above zero, as WorldToViewportPoint divides by it.
    fov_ = std::clamp(degrees, 1e-5f, 179.f);
}

Vec2 Camera::TargetSize() const {
    if (target_)
        return Vec2(static_cast<float>(target_->GetWidth()), static_cast<float>(target_->GetHeight()));
    return Vec2(static_cast<float>(std::max(Screen::Width(), 1)),
                static_cast<float>(std::max(Screen::Height(), 1)));
}

Rect Camera::GetPixelRect() const {
    const Vec2 s = TargetSize();
    // The viewport is clipped to the target, as drawing is.
    const float x0 = std::clamp(rect_.x, 0.f, 1.f), y0 = std::clamp(rect_.y, 0.f, 1.f);
    // The edges are clamped, not the size: x = -0.25 with width 1 runs from 0 to 0.75, which is
    // 600 pixels of a target 800 wide.
    const float x1 = std::clamp(rect_.x + rect_.width, 0.f, 1.f),
                y1 = std::clamp(rect_.y + rect_.height, 0.f, 1.f);
    return Rect(x0 * s.x, y0 * s.y, std::max(x1 - x0, 0.f) * s.x, std::max(y1 - y0, 0.f) * s.y);
}

void Camera::SetPixelRect(const Rect& p) {
    const Vec2 s = TargetSize();
    // Stored unclipped, so GetPixelRect returns less than was set here when part of the rect lies
    // outside the target.
    rect_ = Rect(p.x / s.x, p.y / s.y, p.width / s.x, p.height / s.y);
}

int Camera::GetPixelWidth() const {
    return static_cast<int>(std::lround(GetPixelRect().width));
}
int Camera::GetPixelHeight() const {
    return static_cast<int>(std::lround(GetPixelRect().height));
}

float Camera::GetAspect() const {
    const Rect r = GetPixelRect();
    // An empty viewport counts as square, which avoids a division by zero.
    return r.height > 0.f ? r.width / r.height : 1.f;
}

Mat4 Camera::GetCameraToWorldMatrix() const {
    const Transform* t = GetTransform();
    if (!t) return Mat4(1.f);
    // Position and rotation only: a scaled camera object does not scale the view.
    return glm::translate(Mat4(1.f), t->GetPosition()) * glm::mat4_cast(t->GetRotation());
}

Mat4 Camera::GetWorldToCameraMatrix() const {
    return glm::inverse(GetCameraToWorldMatrix());
}

Mat4 Camera::GetProjectionMatrix() const {
    const float aspect = GetAspect();
    if (orthographic_)
        return glm::orthoLH_NO(-orthoSize_ * aspect, orthoSize_ * aspect, -orthoSize_, orthoSize_, near_,
                               far_);
    return glm::perspectiveLH_NO(glm::radians(fov_), aspect, near_, far_);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 c = Vec3(GetWorldToCameraMatrix() * Vec4(world, 1.f));
    const float aspect = GetAspect();
    if (orthographic_) {
        return Vec3(c.x / (orthoSize_ * aspect) * 0.5f + 0.5f, c.y / orthoSize_ * 0.5f + 0.5f, c.z);
    }
    const float t = std::tan(glm::radians(fov_) * 0.5f);
    // Points behind the camera mirror through the centre, as the projection does.
    const float z = std::fabs(c.z) > 1e-12f ? c.z : 1e-12f;
    // With a 90 degree field of view t is 1, so y = 2 at z = 4 gives 2 / 4 * 0.5 + 0.5 = 0.75. The
    // z returned is the true distance, not the guarded one.
    return Vec3(c.x / (z * t * aspect) * 0.5f + 0.5f, c.y / (z * t) * 0.5f + 0.5f, c.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    const float aspect = GetAspect();
    const float nx = vp.x * 2.f - 1.f, ny = vp.y * 2.f - 1.f;
    Vec3 c;
    if (orthographic_) {
        c = Vec3(nx * orthoSize_ * aspect, ny * orthoSize_, vp.z);
    } else {
        const float t = std::tan(glm::radians(fov_) * 0.5f);
        // Undoes the perspective divide: viewport y = 0.75 at distance 4 and 90 degrees gives 0.5
        // * 4 * 1 = 2. At distance 0 all viewport points meet at the camera.
        c = Vec3(nx * vp.z * t * aspect, ny * vp.z * t, vp.z);
    }
    return Vec3(GetCameraToWorldMatrix() * Vec4(c, 1.f));
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp) const {
    const Rect r = GetPixelRect();
    return Vec3(r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const Rect r = GetPixelRect();
    return Vec3(r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    // The same viewport point at both clip distances: the rays fan out in perspective and run
    // parallel when orthographic.
    const Vec3 a = ViewportToWorldPoint(Vec3(vp.x, vp.y, near_));
    const Vec3 b = ViewportToWorldPoint(Vec3(vp.x, vp.y, far_));
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vec3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
