#include "ui/EndPopupBase.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "ui/UIManager.h"

void EndPopupBase::Start() {
    StartCoroutine(DestroyLater());
}

engine::Coroutine EndPopupBase::DestroyLater() {
    co_await engine::WaitForSeconds(autoDestroyTime);
    engine::Destroy(GetGameObject());
    if (destroyAction) {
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
