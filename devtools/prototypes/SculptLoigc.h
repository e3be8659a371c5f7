#pragma once
// The first sculpting idea, kept as a demo: the piece is a baked copy of a skinned mesh, and dragging on
// it pushes the vertices of the touched colour zone outward under the pointer, towards the finished shape
// held by a second, vertex-coloured mesh.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class Mesh;
class MeshCollider;
class SkinnedMeshRenderer;
}  // namespace engine

class SculptLoigc : public engine::Component {
public:
    static constexpr float referenceScreenWidth = 1125.f;
    static constexpr float referenceScreenHeight = 2436.f;
    static constexpr const char* kWorkingName = "New Mesh";

    float BrushSize = 0.f;  // not read
    engine::AnimationCurve m_curve;
    engine::Ref<engine::Mesh> m_completeMesh;
    float m_addStrengthSpeed = 0.f;  // not read
    float m_addStrengthDistance = 0.f;
    float m_debugRayLength = 0.f;
    float m_deformLerp = 1.f;
    float m_range = 1.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Red, green or blue when one of the three colours has that channel above a half, else black.
    static engine::Color ChooseModifyColor(const engine::Color& a, const engine::Color& b,
                                           const engine::Color& c);
    void ModifyMesh(const engine::Vec3& worldPoint, const engine::Color& color, float strength);
    void Reset();
    void AutoComplete();
    // The view-projection the prototype's brush was tuned on: aspect corrected to the reference screen.
    static engine::Mat4 ComputeWorldToVPMatrix(const engine::Camera* camera);

    engine::GameObject* WorkingObject() const { return m_newTemp.Get(); }
    const engine::Color& PressColor() const { return m_pressColor; }
    const std::vector<engine::Vec3>& WorkingVertices() const { return m_workingVertices; }
    const std::vector<engine::Vec3>& ShellVertices() const { return m_shellVertices; }
    // The Reset button's place, in screen pixels from the top left.
    static constexpr float kResetX = 10.f, kResetY = 10.f, kResetW = 200.f, kResetH = 50.f;

private:
    void Prepare();
    std::shared_ptr<engine::Mesh> BakeMeshWithBlendShape(float weight) const;
    bool PointerHit(engine::Vec3& point, int& triangle) const;
    void DrawReset();

    engine::SkinnedMeshRenderer* m_skinned = nullptr;
    std::shared_ptr<engine::Mesh> m_mesh, m_testMesh;
    engine::MeshCollider* m_collider = nullptr;
    std::vector<engine::Vec3> m_startVertices, m_endVertices, m_completeVertices, m_direction;
    std::vector<engine::Vec3> m_workingVertices, m_workingNormals, m_shellVertices;
    std::vector<engine::Vec4> m_workingTangents;
    std::vector<engine::Color> m_completeColors;
    engine::Ref<engine::GameObject> m_newTemp;
    engine::Color m_pressColor{0.f, 0.f, 0.f, 1.f};
    bool m_pressed = false;
    int drawer_ = -1;
};
