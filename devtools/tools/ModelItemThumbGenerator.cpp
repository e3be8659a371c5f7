/*
 * Measures an object, moves it to the world origin and scales it through a temporary parent so
 * that it fits the camera's view. The fitting step records the bounds and the parent, then applies
 * the turn and scale set for the current item's tag. That last step looks the item up through
 * currentIndex, so the index must be set before fitting starts.
 */
#include "devtools/tools/ModelItemThumbGenerator.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/items/ModelItem.h"

engine::Bounds ModelItemThumbGenerator::GetObjectBounds(engine::GameObject* go) {
    std::vector<engine::Renderer*> renderers = go->GetComponentsInChildren<engine::Renderer>();
    // Nothing to measure: the caller gets a default Bounds.
    if (renderers.empty()) return engine::Bounds();
    engine::Bounds b = renderers[0]->GetBounds();
    for (engine::Renderer* r : renderers)
        b.Encapsulate(r->GetBounds());
    return b;
}

engine::Vec2 ModelItemThumbGenerator::GetViewportSize() const {
    const engine::Camera* c = cam.Get();
    if (!c) return engine::Vec2(0.f);
    const float z = c->GetTransform()->GetPosition().z;
    const float m = margin;
    // The three points are corners of the view inset by the margin. With margin 0.2 they lie at
    // 0.8 and 0.2, so the measured width and height span 60% of the viewport.
    const engine::Vec3 a = c->ViewportToWorldPoint(engine::Vec3(1.f - m, 1.f - m, z));
    const engine::Vec3 b = c->ViewportToWorldPoint(engine::Vec3(m, 1.f - m, z));
    const engine::Vec3 d = c->ViewportToWorldPoint(engine::Vec3(m, m, z));
    return engine::Vec2(glm::length(a - b), glm::length(b - d));
}

void ModelItemThumbGenerator::SetObjetSizeToFitViewport(engine::GameObject* go,
                                                        const engine::Bounds& bounds) {
    const engine::Vec2 view = GetViewportSize();
    const float a = 2.f * bounds.extents.x, b = 2.f * bounds.extents.y;
    // The larger side decides the scale: a 4 x 2 object in a 6 x 3 view gets 6 / 4 = 1.5. An
    // object with no extent keeps factor 1, which avoids a division by zero.
    const float factor = a > b ? (a > 0.f ? view.x / a : 1.f) : (b > 0.f ? view.y / b : 1.f);
    engine::Transform* t = go->GetTransform();
    t->SetPosition(t->GetPosition() - bounds.center);
    currentBounds = bounds;
    engine::GameObject* temp = engine::GameObject::Create("temp");
    currentTemp = temp->GetTransform();
    t->SetParent(currentTemp.Get());
    // Scaling the parent leaves the object's own local scale untouched.
    currentTemp->SetLocalScale(currentTemp->GetLocalScale() * factor);
    ApplyTagOffsets();
}

void ModelItemThumbGenerator::ApplyTagOffsets() {
    if (!currentTemp || currentIndex < 0 || currentIndex >= static_cast<int>(modelItems.size())) return;
    const ModelItem* item = modelItems[static_cast<size_t>(currentIndex)].Get();
    if (!item) return;
    for (const Offset& o : tagOffsets) {
        if (o.tag != item->tag) continue;
        // The rotation replaces the parent's, while the scale multiplies the fit factor: 1.5 with
        // an offset of 1.2 gives 1.8. If several entries share the tag, the last rotation wins and
        // the scales multiply.
        currentTemp->SetRotation(engine::Quaternion::Euler(o.eularAngles));
        currentTemp->SetLocalScale(currentTemp->GetLocalScale() * o.scale);
    }
}

void ModelItemThumbGenerator::StartExportAll(engine::Coroutine sequence) {
    StartCoroutine(std::move(sequence));
}

ENGINE_STRUCT(ModelItemThumbGenerator::Offset, "ModelItemThumbGenerator.Offset") {
    t.Field("tag", &ModelItemThumbGenerator::Offset::tag);
    t.Field("eularAngles", &ModelItemThumbGenerator::Offset::eularAngles);
    t.Field("scale", &ModelItemThumbGenerator::Offset::scale);
}

ENGINE_TYPE(ModelItemThumbGenerator, "ModelItemThumbGenerator", engine::Component) {
    using M = ModelItemThumbGenerator;
    t.Field("thumbSuffix", &M::thumbSuffix);
    t.Field("altThumbSuffix", &M::altThumbSuffix);
    t.Field("cam", &M::cam);
    t.Field("margin", &M::margin);
    t.Field("tagOffsets", &M::tagOffsets);
    t.Field("modelItems", &M::modelItems);
    t.Field("IgnorItems", &M::IgnorItems);
}
