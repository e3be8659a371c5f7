#pragma once
// Desktop cutting demo on a camera: hold space, drag a line with the mouse, and a plane through that line
// (seen from the camera) cuts the cuttable objects it touches.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class LineRenderer;
}  // namespace engine

namespace MeshSplitting {

class CameraLineSplitter : public engine::Component {
public:
    float CutPlaneDistance = 1.f;
    float CutPlaneSize = 2.f;

    void Awake() override;
    void Update() override;
    bool InCutMode() const { return _inCutMode; }
    bool HasStart() const { return _hasStartPos; }

private:
    engine::Vec3 PointerWorldPoint() const;
    void EndLine();
    void CreateCutPlane();

    engine::LineRenderer* _lineRenderer = nullptr;
    engine::Camera* _camera = nullptr;
    engine::Transform* _transform = nullptr;
    bool _inCutMode = false;
    bool _hasStartPos = false;
    engine::Vec3 _startPos{0.f}, _endPos{0.f};
};

}  // namespace MeshSplitting
