#pragma once
// Makes an object, with every mesh of its hierarchy, cuttable by a plane into two objects with closed cut
// faces. A cut asked for is made once, in the next frame; the object itself becomes the lower half, so it
// can be cut again.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "steps/decorating/splitter/IMeshSplitter.h"
#include "steps/decorating/splitter/ISplitable.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/PlaneMath.h"

namespace engine {
class Rigidbody;
}

namespace MeshSplitting {

class Splitable : public engine::Component, public ISplitable {
public:
    // A convex collider of more triangle indices than this is too fine to stay convex.
    static constexpr size_t kMaxConvexIndices = 765;
    // Bounds thinner than this count as this thick, so a flat mesh still shares its mass out.
    static constexpr float kMinExtent = 1e-4f;

    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::GameObject> OptionalTargetObject;
    bool Convex = false;
    float SplitForce = 0.f;
    bool CreateCap = true;
    bool UseCapUV = false;
    bool CustomUV = false;
    engine::Vec2 CapUVMin{0.f, 0.f};
    engine::Vec2 CapUVMax{1.f, 1.f};
    bool ForceNoBatching = false;

    void Split(engine::Transform* splitTransform) override;
    void Update() override;
    bool IsSplitting() const { return _isSplitting; }
    // The two halves of the last cut (upper, lower), none before one.
    engine::GameObject* GetHalf(int i) const { return halves_[static_cast<size_t>(i)].Get(); }
    // Volume of mesh bounds, each side at least kMinExtent.
    static float BoundsVolume(const engine::Mesh* mesh);

protected:
    virtual void PostProcessObject(engine::GameObject*) {}

private:
    struct Cut {
        std::unique_ptr<MeshContainer> container;
        std::unique_ptr<IMeshSplitter> splitter;
        bool split = false;
    };
    void Prepare(std::vector<Cut>& cuts, std::unique_ptr<MeshContainer> container,
                 const engine::Quat& rotation);
    bool RunCuts(std::vector<Cut>& cuts);
    void CreateNewObjects();
    void ShapeHalf(engine::GameObject* half, int side);
    void GiveBody(engine::GameObject* half, int side, const engine::Mesh* mesh);

    PlaneMath _splitPlane;
    std::vector<Cut> _meshStatic, _meshSkinned;
    bool _isSplitting = false;
    bool _splitMesh = false;
    float refVolume_ = 0.f, refMass_ = 0.f;
    engine::Ref<engine::Rigidbody> refBody_;
    engine::Ref<engine::GameObject> halves_[2];
};

}  // namespace MeshSplitting
