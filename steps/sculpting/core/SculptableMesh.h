#pragma once
// The piece the player shapes: a plain editable mesh whose every vertex sits between a rough start pose and
// the finished pose at its own sculpt weight (0..1). Strokes raise the weights under the brush.

#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"
#include "engine/render/VertexRange.h"
#include "steps/sculpting/core/SculptVertexTree.h"

namespace engine {
class Camera;
class Mesh;
class MeshCollider;
class MeshFilter;
class SkinnedMeshRenderer;
class Transform;
struct RaycastHit;
}  // namespace engine

class SculptableMesh : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> separationPlane;
    engine::Ref<engine::Transform> center;
    float separationPlaneBlendFactor = 0.2f;
    float defaultWeight = 1.f;
    engine::Ref<engine::MeshFilter> additional;
    float boundsSizeMultiplier = 2.f;
    float sculptDistSlowdown = 10.f;
    float maxSculptDistSlowdown = 1.5f;
    int blendShapeIndex = 0;
    static constexpr float weightThresold = 0.5f;
    engine::Event<> OnMeshModified;

    // Lip filler colour areas.
    engine::Ref<engine::Mesh> m_inflateMesh;
    std::vector<engine::Color> m_inflateColors;
    engine::Color m_inflateColorArea{0, 0, 0, 1};

    void OnDisable() override;
    void OnDestroy() override;

    void Prepare();
    bool IsPrepared() const { return prepared; }
    void Init();
    float ModifyMesh(const engine::Vec3& brushWorldPosition, float brushSize, float strength,
                     bool updateMeshCollider);
    float GetWeightSum() const;
    float GetProgression();
    void FinishUp(float duration);
    bool isFinishingUp() const { return finishingUp; }
    std::shared_ptr<engine::Mesh> CreateTargetMesh() const;
    void Capture();
    float GetTotalDeformationMetric() const;
    const std::vector<engine::Vec3>& GetVertices() const { return vertices; }
    const std::vector<float>& GetWeights() const { return weights; }
    float GetStartWeightSum() const { return startWeightSum; }
    engine::MeshCollider* GetMeshCollider() const;
    engine::Mesh* GetMesh() const { return mesh.get(); }
    float Height() const { return m_height; }
    engine::Camera* RefreshCamera();

    // Strokes test only the vertices a box tree puts near the brush; off, they walk every vertex (the
    // reference form, for comparisons).
    void SetCulling(bool on) { culling = on; }
    // What the last changing stroke touched and sent to the mesh (vertices).
    int LastTouchedCount() const { return lastTouched; }
    int LastUploadedCount() const { return engine::RangesTotal(lastRanges); }

    void ConvertWeightsToColors();
    void ComputeWorldDistances();
    static std::vector<float> BakeMeshWithBlendShape(engine::SkinnedMeshRenderer* renderer,
                                                     engine::Mesh& target, int blendShapeIndex, float weight,
                                                     engine::Transform* plane, float blendDistance);
    void ComputeVerticesOffsets(const engine::Mesh& end);
    static engine::Vec3 AddOffset(const engine::Vec3& v, const engine::Vec3& offset, float amount);

    // Lip filler.
    void PrepareLipFiller();
    void InitLipFiller();
    void ResetFiller();
    void FreshMesh();
    void TriggerColorArea(const engine::RaycastHit& hit);
    static engine::Color ChooseModifyColor(const engine::Color& c0, const engine::Color& c1,
                                           const engine::Color& c2);
    static engine::Color ReCalculateColor(const engine::Color& c);
    void ExtrudeAccordingToNormal(const engine::AnimationCurve& curve, const engine::Vec3& brushWorldPosition,
                                  float brushSize, float strength, bool updateMeshCollider);

    // Projects every vertex along its normal onto colliders of layer 16 (a modelling aid; the game never
    // calls it).
    std::pair<std::vector<engine::Vec3>, std::vector<engine::Vec3>> CopyMode(const engine::Mesh& source);

private:
    void Rebuild(int i);
    void RebuildAll();
    void UploadAll();
    void UploadRange(int first, int count);
    void ColorsRange(int first, int count);
    void UploadRanges(const std::vector<engine::VertexRange>& ranges);
    void StrokeVertex(int i, const engine::Vec2& q, const engine::Vec2& b, const engine::Vec2& ratio,
                      float r2, float k, float& change);
    void RebuildCulling();
    engine::Coroutine FinishUpCR(float duration);
    // The vertices of each lip-filler colour area, found once per colour set.
    const std::vector<int>& AreaVertices(const engine::Color& area);
    std::vector<std::pair<engine::Color, std::vector<int>>> areaLists;
    size_t areaListsFor = static_cast<size_t>(-1), areaListsVertices = 0;

    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    engine::Ref<engine::MeshCollider> meshCollider;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<float> weights, defaultWeights, worldDistances;
    float startWeightSum = 0.f;
    std::vector<engine::Vec3> startVertices, startNormals;
    std::vector<engine::Vec4> startTangents;
    std::vector<engine::Vec3> endVerticesOffsets, endNormalsOffsets;
    std::vector<engine::Vec4> endTangentsOffsets;
    std::vector<engine::Vec3> vertices, normals;
    std::vector<engine::Vec4> tangents;
    std::vector<engine::Color32> colors32;
    bool finishingUp = false;
    bool prepared = false;
    float m_height = 0.f;
    std::vector<engine::Vec3> lipFillerVertices, lipFillerNormals;
    std::vector<engine::Vec4> lipFillerTangents;
    SculptVertexTree tree;
    bool culling = true;
    std::vector<int> candidates, touched;
    std::vector<engine::VertexRange> lastRanges;
    int lastTouched = 0;
};
