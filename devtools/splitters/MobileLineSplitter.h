#pragma once
// Touch cutting demo on a camera: the camera orbits a target under two scrollbars, a row of icons picks
// the object to cut, a line swiped across the screen cuts it and a short tap pushes what it hits.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class LineRenderer;
}  // namespace engine

namespace MeshSplitting {

class MobileLineSplitter : public engine::Component {
public:
    float CutPlaneDistance = 5.f;
    float CutPlaneSize = 10.f;
    float MinSplitDistance = 20.f;
    engine::Vec2 View{0.f, 10.f};  // pitch and yaw, degrees
    float Distance = 5.f;
    engine::Vec3 Target{0.f, 1.f, 0.f};
    float ForcePush = 1.f;
    std::vector<std::string> SplitableIcons;  // one label per template
    std::vector<engine::Ref<engine::GameObject>> SplitableTemplates;

    // The scrollbars' ranges: pitch 70 at the top to 0, yaw -180 to 180, less their thumbs.
    static constexpr float kPitchTop = 70.f, kPitchThumb = 7.f;
    static constexpr float kYawLeft = -180.f, kYawRight = 180.f, kYawThumb = 36.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Icons first, then the vertical and the horizontal scrollbar; screen pixels, y from the top.
    const std::vector<engine::Rect>& Rects() const { return _rects; }
    void Layout(int screenWidth, int screenHeight);
    // Puts a copy of template i in place of the cuttable object on show.
    void ReplaceSplitable(size_t i);

private:
    engine::Vec3 WorldPoint(const engine::Vec2& screen) const;
    int ControlAt(const engine::Vec2& screen) const;
    void DragControl(int control, const engine::Vec2& screen);
    void PlaceCamera();
    void Release(const engine::Vec2& screen);
    void CreateCutPlane();
    void Push(const engine::Vec2& screen);
    void DrawControls() const;

    engine::LineRenderer* _lineRenderer = nullptr;
    engine::Camera* _camera = nullptr;
    engine::Transform* _transform = nullptr;
    bool _hasStartPos = false;
    engine::Vec2 _startPos{0.f}, _endPos{0.f};
    std::vector<engine::Rect> _rects;
    bool _mouseDown = false;
    int _heldControl = -1;
    int drawer_ = -1;
};

}  // namespace MeshSplitting
