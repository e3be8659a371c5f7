#pragma once
// A working copy of an object's mesh that strokes push around in viewport space and that creeps back
// towards a captured target shape; it also measures outlines as radial profiles round a viewport point.

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class Mesh;
}  // namespace engine

class DeformableMesh : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    bool autoInit = false;
    float backgroundRebuild = 0.02f;
    float rebuildVPDistanceToRebuild = 1.f;
    bool DEBUGShowTarget = false;
    engine::Event<float> OnDeformed;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    void RestoreOriginalMesh();
    void CaptureTarget();
    void CaptureOriginal();
    bool IsInitialised() const { return mesh != nullptr; }

    engine::Mesh* GetOriginalMesh() const;
    engine::Mesh* GetCurrentMesh() const { return mesh.get(); }
    const std::vector<engine::Vec3>& GetVertices(bool target) const {
        return target ? targetVertices : vertices;
    }
    std::vector<float>& GetVertexMovementRatio() { return vertexMovementRatio; }
    engine::Vec3 GetVertexWorldPosition(int index) const;
    engine::Camera* RefreshCamera();

    // One stroke from world point a to b; returns the mean movement per vertex.
    float Deform(const engine::AnimationCurve& brushCurve, const engine::AnimationCurve& rebuildCurve,
                 const engine::Vec3& a, const engine::Vec3& b, float radius, float strength,
                 float rebuildFactor);
    // Off: every vertex goes through the full matrix (the reference form, for comparisons).
    void SetFastPath(bool on) { fastPath = on; }

    void ComputeRadialsSLOW(std::vector<float>& radials, bool target, engine::Vec2 centre, float minDistance);
    // Halves the profile until it is no longer than targetCount; returns how many entries are valid.
    static int ReduceRadials(std::vector<float>& radials, std::vector<float>& results, int targetCount);
    static void HalfRadial(const std::vector<float>& radials, std::vector<float>& results, int count);
    static float GetRadialDifference(const std::vector<float>& a, const std::vector<float>& b, int count);

    void BlendVerticesToTarget(float t);
    void BlendToTarget(float duration, std::function<void()> action = {});
    bool isBlendingToTarget() const { return blendingToTarget; }

private:
    engine::Coroutine BlendCR(float duration, std::function<void()> action);
    void Upload(int first, int last);
    void SetShownMesh(const std::shared_ptr<engine::Mesh>& owner, engine::Mesh* borrowed);
    engine::Mat4 ObjectToViewport(engine::Mat4* vp);

    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Mesh> originalOwner;
    engine::Ref<engine::Mesh> original;
    std::vector<engine::Vec3> vertices, targetVertices;
    std::vector<float> vertexMovementRatio;
    bool wasShowingTarget = false;
    bool blendingToTarget = false;
    bool fastPath = true;
};
