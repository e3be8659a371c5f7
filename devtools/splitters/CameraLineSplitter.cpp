/*
 * Turns a mouse drag made while space is held into a CutPlane object through the drawn line.
 * Update works on two flags: _inCutMode follows the space key, and _hasStartPos marks a line in
 * progress. Both ends are stored as world points taken at CutPlaneDistance along the pointer's
 * ray. The cut itself is left to the trigger of the plane object.
 */
#include "devtools/splitters/CameraLineSplitter.h"

#include <glm/geometric.hpp>

#include "devtools/splitters/CutPlane.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

namespace MeshSplitting {

using engine::Input;
using engine::Key;

void CameraLineSplitter::Awake() {
    _transform = GetTransform();
    _camera = GetComponent<engine::Camera>();
    _lineRenderer = GetComponent<engine::LineRenderer>();
    // The desktop has no pointer lock of its own here: the cursor stays visible outside cut mode.
    if (_lineRenderer) _lineRenderer->SetEnabled(false);
}

engine::Vec3 CameraLineSplitter::PointerWorldPoint() const {
    return _camera->ScreenPointToRay(Input::MousePosition()).GetPoint(CutPlaneDistance);
}

void CameraLineSplitter::EndLine() {
    if (_lineRenderer) _lineRenderer->SetEnabled(false);
    _hasStartPos = false;
}

void CameraLineSplitter::Update() {
    if (!_camera) return;
    if (Input::GetKeyDown(Key::Space)) _inCutMode = true;
    if (Input::GetKeyUp(Key::Space)) {
        _inCutMode = false;
        // Letting go of space in mid-drag drops the line without a cut, since a later mouse
        // release finds no start.
        EndLine();
    }
    if (!_inCutMode) return;
    if (Input::GetMouseButtonDown(0)) {
        _startPos = PointerWorldPoint();
        _hasStartPos = true;
    }
    if (Input::GetMouseButtonUp(0) && _hasStartPos) {
        _endPos = PointerWorldPoint();
        const engine::Vec3 d = _endPos - _startPos;
        // The test is on the squared length, so the limit is a distance of 0.00001; a click
        // without a drag stays below it and makes no plane.
        if (glm::dot(d, d) >= 1e-10f) CreateCutPlane();
        EndLine();
    }
    // EndLine has cleared the flag by now if the button was released, so the line is not switched
    // on again in that frame.
    if (_hasStartPos && _lineRenderer) {
        _lineRenderer->SetEnabled(true);
        _lineRenderer->SetUseWorldSpace(true);
        _lineRenderer->SetPositions({_startPos, PointerWorldPoint()});
    }
}

void CameraLineSplitter::CreateCutPlane() {
    const engine::Vec3 eye = _transform->GetPosition();
    const auto normal = CutPlane::Normal(_startPos, _endPos, eye);
    if (!normal) return;
    const engine::Vec3 mid = (_startPos + _endPos) * 0.5f;
    const engine::Vec3 view = glm::normalize(mid - eye);
    engine::Transform* plane = CutPlane::Create(mid, CutPlaneSize)->GetTransform();
    // This settles where the normal points but not how the plane is spun about it, which the rest
    // of the method works out.
    plane->SetUp(*normal);
    // Square to the view, so the plane's extent lies along the drawn line.
    float angle = engine::Vector3::Angle(view, plane->Forward());
    // The measured angle carries no sign, so the normal's vertical side picks the direction of the
    // turn.
    if (normal->y < 0.f) angle = -angle;
    plane->RotateAround(mid, *normal, angle);
}

}  // namespace MeshSplitting

ENGINE_TYPE(MeshSplitting::CameraLineSplitter, "MeshSplitting.Examples.CameraLineSplitter",
            engine::Component) {
    t.Field("CutPlaneDistance", &MeshSplitting::CameraLineSplitter::CutPlaneDistance);
    t.Field("CutPlaneSize", &MeshSplitting::CameraLineSplitter::CutPlaneSize);
}
