#pragma once
// The potter's knife: follows the player's drag beside the spinning lump and cuts the lump back towards a
// hidden target of the same vertices, counting the vertices that have reached it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Mesh;
class ParticleSystem;
class Transform;
}  // namespace engine

class Test_Kinfe : public engine::Component {
public:
    engine::Ref<engine::Transform> KnifeRoot;
    engine::Ref<engine::Transform> point;
    engine::Ref<engine::GameObject> Rock_turning;
    engine::Ref<engine::GameObject> TargetRock;
    engine::Ref<engine::ParticleSystem> particle;
    // Pixels on a reference-height screen per unit of knife travel.
    static constexpr float kPixelsPerUnit = 500.f;
    static constexpr float kReferenceHeight = 2436.f;
    static constexpr float kBand = 0.2f;

    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Takes the lump's and the target's vertices afresh and forgets every count.
    void Setup();
    // Puts the lump back as it was at the start.
    void ResetLump();
    // One carving pass with the knife at this radius; true when any vertex changed.
    bool UpdateTarget(float offset);
    // The reference form: a linear search for counted vertices and a full upload every pass.
    bool UpdateTargetNaive(float offset);
    float GetEndPointValue() const;
    int GetEndPointCount() const { return endPointCount; }
    bool IsCounted(int i) const { return counted[static_cast<size_t>(i)] != 0; }
    float KnifeOffset() const;
    void EndMusic();
    bool IsTouching() const { return touching; }
    bool IsEnded() const { return isEnd; }
    const std::vector<engine::Vec3>& GetVertices() const { return targetVertices; }

    static void RecalculateNormals(engine::Mesh& mesh, float angle);

private:
    void StopFeedback();
    void Upload(int first, int last);

    std::shared_ptr<engine::Mesh> lumpMesh;
    std::vector<engine::Vec3> startVertices, targetVertices, target2Vertices;
    std::vector<float> target2Radius;
    std::vector<uint8_t> counted;
    std::vector<int> endPointList;  // the naive form's list
    int endPointCount = 0;
    engine::Vec2 lastPos{0.f};
    bool isStop = false, isEnd = false, touching = false;
};
