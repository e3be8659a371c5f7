#pragma once
// An inflatable copy of a placed part's mesh: the syringe swells it along its normals, and a reset brings
// back the shape it had when the copy was made.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class Mesh;
class MeshCollider;
class MeshFilter;
}  // namespace engine

class LipFillerMesh : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

    void Awake() override;

    void ExtrudeAccordingToNormal(const engine::AnimationCurve& curve, const engine::Vec3& brushWorldPosition,
                                  float brushSize, float strength, bool updateCollider);
    void Reset();
    engine::Camera* RefreshCamera();
    static engine::Color ReCalculateColor(const engine::Color& c);

    engine::Mesh* GetMesh() const { return mesh.get(); }
    const std::vector<engine::Vec3>& GetOriginVertices() const { return originVertices; }

private:
    void Upload(bool updateCollider);

    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshCollider> meshCollider;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vec3> vertices, normals;
    std::vector<engine::Vec4> tangents;
    std::vector<engine::Vec3> originVertices, originNormals;
    std::vector<engine::Vec4> originTangents;
};
