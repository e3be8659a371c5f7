#pragma once
// Turns finger drags into strokes on a list of deformable meshes: the finger is projected onto a plane
// through the drag centre that faces the camera.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class DeformableMesh;

class DeformableBrush : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> dragCenter;
    std::vector<engine::Ref<DeformableMesh>> deformableMeshes;
    float minMoveBetweenStrokes = 0.01f;
    float brushViewportRadius = 0.1f;
    float brushStrength = 0.5f;
    engine::AnimationCurve brushCurve;
    engine::AnimationCurve rebuildCurve;
    engine::AnimationCurve rebuildAmount;
    engine::Ref<engine::GameObject> followBrush;
    // Every stroke: the summed mean movement of all meshes; 0 on release and when disabled.
    static inline engine::Event<float> OnDeforming;
    // On release after a drag: the drag's total deformation.
    engine::Event<float> OnDeformed;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Vec3 GetWorldPosition(engine::Vec2 screen);
    bool IsDragging() const { return validDrag; }

private:
    void ShowFollow(bool on, const engine::Vec3& at);
    void Stroke(const engine::Vec3& world, engine::Vec2 pointer);

    bool validDrag = false;
    engine::Vec2 lastMousePosition{0.f};
    engine::Vec3 lastWorldPosition{0.f};
    float totalDeformationAmount = 0.f;
};
