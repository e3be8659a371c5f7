/*
 * A press either works an on-screen control or draws a cutting line, not both. Layout builds the
 * rectangles, and hit testing, dragging and drawing all rely on their order to tell icons from
 * scrollbars. On release, the length of the line decides between a cut and a push. View is shared:
 * the scrollbars write it, PlaceCamera reads it and the thumbs display it. Line ends stay in
 * screen pixels and become world points only when needed, so they follow the camera.
 */
#include "devtools/splitters/MobileLineSplitter.h"

#include <imgui.h>

#include <glm/geometric.hpp>

#include "devtools/splitters/CutPlane.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "platform/common/ImGuiLayer.h"
#include "steps/decorating/splitter/Splitable.h"

namespace MeshSplitting {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr engine::Vec3 kSpawnAt{0.f, 2.f, 0.f};
}

void MobileLineSplitter::Awake() {
    _transform = GetTransform();
    _camera = GetComponent<engine::Camera>();
    _lineRenderer = GetComponent<engine::LineRenderer>();
    if (_lineRenderer) _lineRenderer->SetEnabled(false);
    if (!SplitableTemplates.empty() && SplitableTemplates[0]) {
        engine::GameObject* copy =
            engine::Instantiate(SplitableTemplates[0].Get(), kSpawnAt, engine::Quat(1.f, 0.f, 0.f, 0.f));
        // Switched on explicitly, so the template itself may be kept inactive.
        copy->SetActive(true);
    }
    Layout(engine::Screen::Width(), engine::Screen::Height());
}

void MobileLineSplitter::OnEnable() {
    // The id guards against registering twice. The drawer captures this object, so OnDisable has
    // to remove it.
    if (engine::ImGuiLayer::IsActive() && drawer_ < 0)
        drawer_ = engine::ImGuiLayer::AddDrawer([this] { DrawControls(); });
}

void MobileLineSplitter::OnDisable() {
    if (drawer_ >= 0) engine::ImGuiLayer::RemoveDrawer(drawer_);
    drawer_ = -1;
}

// On a 1000 by 2000 screen the first icon is 100 pixels square at (50, 100) and the second starts
// at x 150. The vertical bar stands at x 850 and is 1500 tall; the horizontal one lies at y 1850
// and is 500 wide. The result depends on the number of templates too, so call this again after
// that or the screen size changes.
void MobileLineSplitter::Layout(int screenWidth, int screenHeight) {
    const int w = screenWidth / 20, h = screenHeight / 20;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    _rects.clear();
    for (size_t i = 0; i < SplitableTemplates.size(); ++i)
        _rects.emplace_back(fw + 2.f * fw * static_cast<float>(i), fh, 2.f * fw, 2.f * fw);
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    _rects.emplace_back(sw - fh - 50.f, fh, 50.f, sh - 5.f * fh);
    _rects.emplace_back(fh, sh - fh - 50.f, sw - 5.f * fh, 50.f);
}

int MobileLineSplitter::ControlAt(const Vec2& screen) const {
    // The pointer's y counts from the bottom and the rectangles' from the top: 300 on a screen
    // 2000 high becomes 1700.
    const Vec2 fromTop(screen.x, static_cast<float>(engine::Screen::Height()) - screen.y);
    for (size_t i = 0; i < _rects.size(); ++i)
        if (_rects[i].Contains(fromTop)) return static_cast<int>(i);
    return -1;
}

void MobileLineSplitter::DragControl(int control, const Vec2& screen) {
    const size_t icons = SplitableTemplates.size();
    const Vec2 fromTop(screen.x, static_cast<float>(engine::Screen::Height()) - screen.y);
    // Clamped so that a held scrollbar stops at the end of its range when the pointer leaves the
    // rectangle.
    const Vec2 f =
        glm::clamp(_rects[static_cast<size_t>(control)].PointToNormalized(fromTop), Vec2(0.f), Vec2(1.f));
    // Pitch runs from 63 at the top of its bar to 0 at the bottom, so the middle gives 31.5. Yaw
    // runs from -180 at the left to 144 at the right, with -18 in the middle. An icon matches
    // neither branch, so dragging on one changes nothing.
    if (static_cast<size_t>(control) == icons)
        View.x = (kPitchTop - kPitchThumb) * (1.f - f.y);
    else if (static_cast<size_t>(control) == icons + 1)
        View.y = kYawLeft + (kYawRight - kYawThumb - kYawLeft) * f.x;
}

void MobileLineSplitter::ReplaceSplitable(size_t i) {
    if (i >= SplitableTemplates.size() || !SplitableTemplates[i]) return;
    // Destroying the parent also removes whatever else hangs under it; without a parent only the
    // object found goes.
    if (auto* old = engine::FindObjectOfType<Splitable>()) {
        engine::Transform* parent = old->GetTransform()->GetParent();
        engine::Destroy(parent ? parent->GetGameObject() : old->GetGameObject());
    }
    const engine::GameObject* t = SplitableTemplates[i].Get();
    engine::Instantiate(t, kSpawnAt, t->GetTransform()->GetRotation())->SetActive(true);
}

void MobileLineSplitter::PlaceCamera() {
    const engine::Quat turn = engine::Quaternion::Euler(View.x, View.y, 0.f);
    // The camera starts straight behind the target and is swung around it, so it stays Distance
    // away. With the default target and distance and both angles at zero it sits at (0, 1, -5).
    _transform->SetPosition(Target + turn * Vec3(0.f, 0.f, -Distance));
    _transform->LookAt(Target);
}

Vec3 MobileLineSplitter::WorldPoint(const Vec2& screen) const {
    return _camera->ScreenPointToRay(Vec3(screen, 0.f)).GetPoint(CutPlaneDistance);
}

void MobileLineSplitter::Update() {
    if (Input::GetKeyDown(engine::Key::Escape)) engine::Application::Quit();
    if (!_camera) return;
    // Placed before any ray is cast, so this frame's line and cut use the current camera. A
    // scrollbar drag further down changes View afterwards and shows in the next frame.
    PlaceCamera();
    const Vec2 pointer(Input::MousePosition());
    if (Input::GetMouseButtonDown(0)) {
        _heldControl = ControlAt(pointer);
        // A press on a control leaves this false, so its release neither cuts nor pushes.
        _mouseDown = _heldControl < 0;
        if (_heldControl >= 0 && static_cast<size_t>(_heldControl) < SplitableTemplates.size())
            ReplaceSplitable(static_cast<size_t>(_heldControl));
        if (_mouseDown) {
            _startPos = pointer;
            _hasStartPos = true;
        }
    }
    // The button also counts as held in the frame of the press, so a tap on a scrollbar moves its
    // thumb there at once.
    if (Input::GetMouseButton(0) && _heldControl >= 0) DragControl(_heldControl, pointer);
    if (Input::GetMouseButtonUp(0)) {
        _heldControl = -1;
        if (_mouseDown && _hasStartPos) Release(pointer);
        _mouseDown = false;
    }
    if (_lineRenderer) {
        // Release has already cleared the flag if the button went up, so the line vanishes in that
        // same frame.
        _lineRenderer->SetEnabled(_hasStartPos);
        if (_hasStartPos) {
            _lineRenderer->SetUseWorldSpace(true);
            _lineRenderer->SetPositions({WorldPoint(_startPos), WorldPoint(pointer)});
        }
    }
}

void MobileLineSplitter::Release(const Vec2& screen) {
    _endPos = screen;
    _hasStartPos = false;
    // Measured in screen pixels: with the default of 20, a swipe of exactly 20 still pushes and
    // only a longer one cuts.
    if (glm::length(_endPos - _startPos) > MinSplitDistance)
        CreateCutPlane();
    else
        Push(screen);
}

void MobileLineSplitter::CreateCutPlane() {
    const Vec3 a = WorldPoint(_startPos), b = WorldPoint(_endPos);
    const auto normal = CutPlane::Normal(a, b, _transform->GetPosition());
    // A line that yields no normal is dropped without falling back to a push.
    if (!normal) return;
    engine::Transform* plane = CutPlane::Create((a + b) * 0.5f, CutPlaneSize)->GetTransform();
    plane->SetRotation(_transform->GetRotation());
    plane->SetUp(*normal);
}

void MobileLineSplitter::Push(const Vec2& screen) {
    const engine::Ray ray = _camera->ScreenPointToRay(Vec3(screen, 0.f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit) || !hit.rigidbody) return;
    // Scaling by the mass cancels it out of the impulse, so light and heavy bodies gain the same
    // speed, ForcePush.
    hit.rigidbody->AddForce(ray.direction * hit.rigidbody->GetMass() * ForcePush, engine::ForceMode::Impulse);
}

void MobileLineSplitter::DrawControls() const {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const size_t icons = SplitableTemplates.size();
    for (size_t i = 0; i < _rects.size(); ++i) {
        const engine::Rect& r = _rects[i];
        const ImU32 fill = i < icons ? IM_COL32(255, 196, 61, 230) : IM_COL32(40, 40, 60, 170);
        draw->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), fill, 12.f);
        // There may be fewer labels than templates; the icons left over are drawn without text.
        if (i < icons && i < SplitableIcons.size())
            draw->AddText(ImVec2(r.x + 8.f, r.y + r.height * 0.4f), IM_COL32(60, 30, 10, 255),
                          SplitableIcons[i].c_str());
    }
    // The thumbs show the camera's pitch and yaw.
    if (_rects.size() < icons + 2) return;
    const engine::Rect& v = _rects[icons];
    // The inverse of the mapping in DragControl: a pitch of 0 gives 1, the bottom of the bar.
    const float fy = 1.f - View.x / (kPitchTop - kPitchThumb);
    // The thumb is 40 pixels long, and taking that off the travel keeps it inside the bar at both
    // ends.
    const float ty = v.y + fy * (v.height - 40.f);
    draw->AddRectFilled(ImVec2(v.x, ty), ImVec2(v.x + v.width, ty + 40.f), IM_COL32(255, 255, 255, 230),
                        10.f);
    const engine::Rect& hz = _rects[icons + 1];
    // A yaw of 10 gives 190 / 324, about 0.59, which puts the thumb some 270 pixels along a bar
    // 500 wide.
    const float fx = (View.y - kYawLeft) / (kYawRight - kYawThumb - kYawLeft);
    const float tx = hz.x + fx * (hz.width - 40.f);
    draw->AddRectFilled(ImVec2(tx, hz.y), ImVec2(tx + 40.f, hz.y + hz.height), IM_COL32(255, 255, 255, 230),
                        10.f);
}

}  // namespace MeshSplitting

ENGINE_TYPE(MeshSplitting::MobileLineSplitter, "MeshSplitting.Examples.MobileLineSplitter",
            engine::Component) {
    using M = MeshSplitting::MobileLineSplitter;
    t.Field("CutPlaneDistance", &M::CutPlaneDistance);
    t.Field("CutPlaneSize", &M::CutPlaneSize);
    t.Field("MinSplitDistance", &M::MinSplitDistance);
    t.Field("View", &M::View);
    t.Field("Distance", &M::Distance);
    t.Field("Target", &M::Target);
    t.Field("ForcePush", &M::ForcePush);
    t.Field("SplitableIcons", &M::SplitableIcons);
    t.Field("SplitableTemplates", &M::SplitableTemplates);
}
