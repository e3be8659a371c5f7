/*
 * Keeps the UI root's static pointer and builds the end-of-step popups from named templates. A
 * popup made by Create() is parented to the root if there is one; its Start() then begins a timed
 * coroutine that destroys the object and runs destroyAction.
 */
#include "ui/UI.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "meta/Meta.h"

void UIManager::Awake() {
    inst = this;
}

void UIManager::OnDestroy() {
    // Only the current root clears the pointer, so a late destroy of an older one leaves its
    // successor in place.
    if (inst == this) inst = nullptr;
}

void UIManager::HideClayBar() {
    if (engine::GameObject* bar = clayBar.Get()) bar->SetActive(false);
    flyMud = 0;
}

void EndPopupBase::Start() {
    StartCoroutine(DestroyLater());
}

engine::Coroutine EndPopupBase::DestroyLater() {
    co_await engine::WaitForSeconds(autoDestroyTime);
    engine::Destroy(GetGameObject());
    if (destroyAction) {
        // The callback runs from a local with the member already emptied, so it can run only once.
        auto action = std::move(destroyAction);
        destroyAction = nullptr;
        action();
    }
}

namespace {

template <class T>
T* CreatePopup(const char* templateName) {
    engine::GameObject* tmpl = engine::Resources::Load<engine::GameObject>(templateName);
    if (!tmpl) {
        engine::Log::Error("Popup template not found: {}", templateName);
        return nullptr;
    }
    engine::Transform* parent = UIManager::inst ? UIManager::inst->GetTransform() : nullptr;
    engine::GameObject* go = engine::Instantiate(tmpl, parent);
    T* popup = go->GetComponent<T>();
    // A template without the component gets one with default values, such as an autoDestroyTime of
    // 2 seconds.
    if (!popup) popup = go->AddComponent<T>();
    return popup;
}

}  // namespace

EndEmojiPopup* EndEmojiPopup::Create() {
    return CreatePopup<EndEmojiPopup>("EndEmojiPopup");
}
EndWordAnimPopup* EndWordAnimPopup::Create() {
    return CreatePopup<EndWordAnimPopup>("EndWordAnimPopup");
}

ENGINE_TYPE(UIManager, "UIManager", engine::Component) {
    t.Field("dailyRewardUI", &UIManager::dailyRewardUI);
    t.Field("clayBar", &UIManager::clayBar);
}
ENGINE_TYPE(EndPopupBase, "EndPopupBase", engine::Component) {
    t.Field("autoDestroyTime", &EndPopupBase::autoDestroyTime);
}
ENGINE_TYPE(EndEmojiPopup, "EndEmojiPopup", EndPopupBase) {}
ENGINE_TYPE(EndWordAnimPopup, "EndWordAnimPopup", EndPopupBase) {}
