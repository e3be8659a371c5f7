/*
 * Chooses, times and removes the popup shown when a step ends. During static initialization a hook
 * is stored in FlowHooks; when called, it creates the popup the switches select and leaves the
 * caller's callback in it. Start begins the countdown, and when that ends the popup destroys its
 * object and runs the callback.
 */
#include "ui/EndPopupBase.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "game/flow/FlowHooks.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "ui/EndEmojiPopup.h"
#include "ui/EndWordAnimPopup.h"
#include "ui/UIManager.h"

namespace {
// The step sequencer waits on the popup the switches choose at each step's end.
const bool kStepEndHook = [] {
    // With both switches off the result is null and gone is never called, so the caller has to
    // check the result. The emoji switch wins when both are on.
    Game::FlowHooks::Get().showStepEndPopup = [](std::function<void()> gone) -> engine::Component* {
        EndPopupBase* popup = nullptr;
        if (ABTest2_8_0::IsStepCompleteEmoji())
            popup = EndEmojiPopup::Create();
        else if (ABTest2_8_0::IsStepCompleteWordAnim())
            popup = EndWordAnimPopup::Create();
        if (popup) popup->destroyAction = std::move(gone);
        return popup;
    };
    return true;
}();
}  // namespace

void EndPopupBase::Start() {
    StartCoroutine(DestroyLater());
}

engine::Coroutine EndPopupBase::DestroyLater() {
    co_await engine::WaitForSeconds(autoDestroyTime);
    engine::Destroy(GetGameObject());
    if (destroyAction) {
        // Emptying the member before the call keeps the callback from running a second time.
        auto action = std::move(destroyAction);
        destroyAction = nullptr;
        action();
    }
}

void EndPopupBase::ShowPicture(engine::ui::RawImage* image, const std::string& path) {
    if (!image) return;
    engine::Texture2D* tex = engine::Resources::Load<engine::Texture2D>(path);
    if (!tex) {
        engine::Log::Error("Popup picture not found: {}", path);
        return;
    }
    image->SetTexture(tex);
    image->SetNativeSize();
}

ENGINE_TYPE(EndPopupBase, "EndPopupBase", engine::Component) {
    t.Field("autoDestroyTime", &EndPopupBase::autoDestroyTime);
}
