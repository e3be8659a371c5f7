/*
 * Instantiates named templates under a given parent or the UI root, and places UI objects through
 * their transforms. Both placement functions prepare the rectangle first and write the transform
 * second.
 */
#include "ui/UiTemplates.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"

namespace UiTemplates {

engine::GameObject* Create(const std::string& templateName, engine::Transform* parent) {
    engine::GameObject* tmpl = engine::Resources::Load<engine::GameObject>(templateName);
    if (!tmpl) {
        engine::Log::Error("Screen template not found: {}", templateName);
        return nullptr;
    }
    // With no UIManager either, the parent stays null and the copy is still made.
    if (!parent && UIManager::inst) parent = UIManager::inst->GetTransform();
    return engine::Instantiate(tmpl, parent);
}

namespace {
void FollowTransform(engine::Transform* t) {
    // The same value is written back, so the position does not change; objects without a
    // RectTransform are skipped.
    if (engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(t->GetGameObject()))
        rt->SetAnchoredPosition(rt->GetAnchoredPosition());
}
}  // namespace

void SetLocalPosition(engine::Transform* t, const engine::Vec3& local) {
    if (!t) return;
    FollowTransform(t);
    t->SetLocalPosition(local);
}

void SetPosition(engine::Transform* t, const engine::Vec3& world) {
    if (!t) return;
    FollowTransform(t);
    t->SetPosition(world);
}

}  // namespace UiTemplates
