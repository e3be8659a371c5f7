/*
 * Cuts a mesh along a plane and can put the upper part into a new object lying over the source.
 * The object is built from the same cutting routine that callers may use directly for either half.
 * The plane is given in world space, and the source's mesh filter keeps its own mesh.
 */
#include "steps/decorating/SplitMaskCreator.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "steps/decorating/SplitMaskFlag.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/MeshSplitterConcave.h"

std::shared_ptr<engine::Mesh> SplitMaskCreator::SplitMeshData(engine::MeshFilter* meshFilter,
                                                              const engine::Vec3& planeNormal,
                                                              const engine::Vec3& planePoint, bool upper) {
    // Without a filter or mesh the result is an empty mesh rather than null, so callers can use it
    // unchecked.
    if (!meshFilter || !meshFilter->GetSharedMesh()) return std::make_shared<engine::Mesh>("SplitMask");
    MeshSplitting::MeshContainer container(meshFilter);
    container.MeshInitialize();
    // The cut runs in the mesh's own space: the plane is carried in, not the vertices out.
    engine::Transform* t = meshFilter->GetTransform();
    const MeshSplitting::PlaneMath plane(t->InverseTransformPoint(planePoint),
                                         t->InverseTransformDirection(planeNormal));
    MeshSplitting::MeshSplitterConcave splitter(container, plane, engine::Quat(1.f, 0.f, 0.f, 0.f));
    splitter.MeshSplit();
    // The halves are built from the container, so this has to follow the split.
    return upper ? container.CreateMeshUpper() : container.CreateMeshLower();
}

engine::GameObject* SplitMaskCreator::SplitMesh(engine::MeshFilter* meshFilter,
                                                const engine::Vec3& planeNormal,
                                                const engine::Vec3& planePoint,
                                                std::shared_ptr<engine::Material> material) {
    if (!meshFilter) return nullptr;
    engine::Transform* source = meshFilter->GetTransform();
    engine::GameObject* go = engine::GameObject::Create("SplitMask", source->GetParent());
    go->SetLayer(meshFilter->GetGameObject()->GetLayer());
    engine::Transform* t = go->GetTransform();
    // The new object shares the source's parent, so copying the local values is enough to make
    // both coincide.
    t->SetLocalPosition(source->GetLocalPosition());
    t->SetLocalRotation(source->GetLocalRotation());
    t->SetLocalScale(source->GetLocalScale());
    std::shared_ptr<engine::Mesh> mesh = SplitMeshData(meshFilter, planeNormal, planePoint, true);
    // One material slot per submesh, all with the same material: three submeshes give three slots,
    // and an empty mesh with none still gets one.
    const int slots = std::max(1, mesh->GetSubMeshCount());
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    std::vector<std::shared_ptr<engine::Material>> mats(static_cast<size_t>(slots), material);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(mats));
    go->AddComponent<SplitMaskFlag>();
    return go;
}
