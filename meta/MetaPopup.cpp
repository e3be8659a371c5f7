/*
 * Copies a popup template under a parent and starts its entrance; the caller's own flag later
 * limits its closing to one time.
 */
#include "meta/MetaPopup.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "meta/TapFeedback.h"
#include "ui/UIManager.h"

engine::GameObject* MetaPopup::Open(const std::string& templatePath, engine::Transform* parent) {
    auto* tmpl = engine::Resources::Load<engine::GameObject>(templatePath);
    if (!tmpl) {
        engine::Log::Error("Popup template {} is missing", templatePath);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, parent ? parent : Root(), false);
    // Gives the copy the template's plain name, whatever Instantiate called it.
    go->SetName(tmpl->GetName());
    engine::Transform* panel = go->GetTransform()->Find("Panel");
    TapFeedback::Enter(panel ? panel->GetGameObject() : go);
    return go;
}

void MetaPopup::Close(engine::Component* popup, bool& closed, std::function<void()> then) {
    if (closed) return;
    // Set before the destroy and the callback, so a further Close with the same flag, even from
    // inside then, returns at once.
    closed = true;
    engine::Destroy(popup->GetGameObject());
    if (then) then();
}

engine::Transform* MetaPopup::Root() {
    return UIManager::inst ? UIManager::inst->GetTransform() : nullptr;
}
