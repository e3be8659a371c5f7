/*
 * Looks up objects in a hierarchy, changes or clears parts of it, tests whether something shows on
 * screen and copies component data. The public searches and the layer change check that the
 * starting object is alive, then hand over to recursive functions in the unnamed namespace, which
 * take a valid start for granted. Those searches go depth first, testing an object before its
 * children and stopping at the first match.
 */
#include "foundation/helpers/Helpers.h"

#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/FoundationLog.h"

namespace Brae::Helpers {

using engine::GameObject;
using engine::Transform;

namespace {

// With includeDisabled off, an inactive object ends the search of its whole branch. Nothing is
// missed by that, since everything below it is inactive in the hierarchy too.
GameObject* FindTag(GameObject* go, const std::string& tag, bool includeDisabled) {
    if (!includeDisabled && !go->IsActiveInHierarchy()) return nullptr;
    if (go->CompareTag(tag)) return go;
    for (Transform* child : go->GetTransform()->Children()) {
        if (GameObject* found = FindTag(child->GetGameObject(), tag, includeDisabled)) return found;
    }
    return nullptr;
}

// Matching starts at the children, so t itself is never returned, even when its name fits.
Transform* FindNamed(Transform* t, const std::string& name, bool includeDisabled) {
    for (Transform* child : t->Children()) {
        if (!includeDisabled && !child->GetGameObject()->IsActiveInHierarchy()) continue;
        if (child->GetGameObject()->GetName() == name) return child;
        if (Transform* found = FindNamed(child, name, includeDisabled)) return found;
    }
    return nullptr;
}

// Expects lowerNames in lower case already, because only the object's own name is converted here.
// Hierarchy order decides, not list order: with names {b, a} and children A then B, the result is
// A.
Transform* FindAnyName(Transform* t, const std::vector<std::string>& lowerNames) {
    const std::string own = engine::ToLowerAscii(t->GetGameObject()->GetName());
    for (const auto& n : lowerNames) {
        if (own == n) return t;
    }
    for (Transform* child : t->Children()) {
        if (Transform* found = FindAnyName(child, lowerNames)) return found;
    }
    return nullptr;
}

void SetLayerAll(Transform* t, int layer) {
    t->GetGameObject()->SetLayer(layer);
    for (Transform* child : t->Children())
        SetLayerAll(child, layer);
}

}  // namespace

bool Helpers::isNonSceneObject(const GameObject* go) {
    if (go == nullptr) return true;
    const int flags = go->GetHideFlags();
    // The whole flag value is compared, so an object with some other combination of flags goes on
    // to the scene test.
    if (flags == engine::NotEditable || flags == engine::HideAndDontSave) return true;
    const engine::Scene* scene = go->GetScene();
    return scene == nullptr || scene->GetName().empty();
}

GameObject* Helpers::FindChildWithTag(GameObject* root, const std::string& tag, bool includeDisabled) {
    if (!engine::IsAlive(root) || tag.empty()) return nullptr;
    return FindTag(root, tag, includeDisabled);
}

Transform* Helpers::FindChildNamed(Transform* root, const std::string& name, bool includeDisabled) {
    if (!engine::IsAlive(root)) return nullptr;
    return FindNamed(root, name, includeDisabled);
}

Transform* Helpers::FindInChildren(Transform* root, const std::vector<std::string>* names) {
    if (names == nullptr || !engine::IsAlive(root)) return nullptr;
    std::vector<std::string> lower;
    lower.reserve(names->size());
    // Lowering the names once here spares doing it again at each transform visited.
    for (const auto& n : *names)
        lower.push_back(engine::ToLowerAscii(n));
    return FindAnyName(root, lower);
}

bool Helpers::HasOnlyUntaggedParents(const Transform* t) {
    if (t == nullptr) return true;
    // The walk begins at the parent, so the tag of t itself does not count and a transform without
    // a parent gives true.
    for (const Transform* p = t->GetParent(); p != nullptr; p = p->GetParent()) {
        if (!p->GetGameObject()->CompareTag("Untagged")) return false;
    }
    return true;
}

void Helpers::DestroyAllChildren(Transform* root) {
    if (!engine::IsAlive(root)) return;
    // Relies on DestroyImmediate taking the child out at once: the next child then becomes number
    // 0 and the count falls. A deferred destroy would keep this loop running forever.
    while (root->GetChildCount() > 0)
        engine::DestroyImmediate(root->GetChild(0)->GetGameObject());
}

void Helpers::SetLayerRecursive(GameObject* go, int layer) {
    if (engine::IsAlive(go)) SetLayerAll(go->GetTransform(), layer);
}

void Helpers::Reset(Transform* t) {
    if (t == nullptr) return;
    t->SetLocalPosition(engine::Vec3(0.f));
    t->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    t->SetLocalScale(engine::Vec3(1.f));
}

bool Helpers::isAnyRendererOrGraphicVisible(Transform* t, const engine::Camera* camera) {
    if (!engine::IsAlive(t)) return false;
    engine::GameObject* go = t->GetGameObject();
    // An active graphic settles the answer by itself; renderers are looked at only when none is
    // found or the one found is disabled.
    if (auto* graphic = go->GetComponentInChildren<engine::ui::Graphic>(false);
        graphic != nullptr && graphic->IsActiveAndEnabled()) {
        if (camera == nullptr) return false;
        auto* rect = graphic->GetGameObject()->GetComponent<engine::ui::RectTransform>();
        if (rect == nullptr) return false;
        // The corner array is static and shared, so its contents last only until the next call
        // that gets this far.
        rect->GetWorldCorners(tempCorners);
        const engine::Rect pixels = camera->GetPixelRect();
        for (const auto& corner : tempCorners) {
            const engine::Vec3 p = camera->WorldToScreenPoint(corner);
            // One corner inside is enough. The far edges are excluded: with x 0 and width 1920,
            // 1919.5 passes and 1920 does not.
            if (p.x >= pixels.x && p.x < pixels.x + pixels.width && p.y >= pixels.y &&
                p.y < pixels.y + pixels.height)
                return true;
        }
        return false;
    }
    auto* renderer = go->GetComponentInChildren<engine::Renderer>(false);
    if (renderer == nullptr || !renderer->GetGameObject()->IsActiveInHierarchy() || !renderer->IsEnabled())
        return false;
    // Visible to some camera: the bounds' centre lies in front of an enabled camera and inside its view.
    const engine::Vec3 centre = renderer->GetBounds().center;
    for (engine::Camera* cam : engine::FindObjectsOfType<engine::Camera>()) {
        if (!cam->IsActiveAndEnabled()) continue;
        const engine::Vec3 v = cam->WorldToViewportPoint(centre);
        // The z test rejects points behind the camera, whose x and y could still fall between 0
        // and 1.
        if (v.z > 0.f && v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f) return true;
    }
    return false;
}

engine::Component* Helpers::CopyComponent(const engine::Component* source, GameObject* destination) {
    if (!engine::IsAlive(source) || !engine::IsAlive(destination)) return nullptr;
    const engine::TypeInfo* type = engine::Reflection::TypeOf(source);
    if (type == nullptr) {
        Ostrel::Core::LogError("Helpers->CopyComponent: the component type is not registered");
        return nullptr;
    }
    engine::Component* copy = nullptr;
    for (size_t i = 0; i < destination->GetComponentCount(); ++i) {
        engine::Component* c = destination->GetComponentAt(i);
        // typeid on the dereferenced pointers compares runtime types, so a component of a derived
        // class is no match. Because a match is reused, copying twice overwrites the same
        // component instead of adding a second.
        if (c != nullptr && typeid(*c) == typeid(*source)) {
            copy = c;
            break;
        }
    }
    if (copy == nullptr) copy = destination->AddComponent(type->fullName);
    if (copy == nullptr) return nullptr;
    engine::Reflection::CopyFields(copy, source);
    return copy;
}

void Helpers::Teleport(Transform* source, Transform* target, bool reparent, const engine::Vec3& offset) {
    if (!engine::IsAlive(source) || !engine::IsAlive(target)) return;
    // The offset is added along the world axes and does not turn with the target.
    source->SetPosition(target->GetPosition() + offset);
    source->SetRotation(target->GetRotation());
    source->SetLocalScale(target->GetLocalScale());
    if (reparent) source->SetParent(target, true);
}

}  // namespace Brae::Helpers
