/*
 * Draws one skin's entry and reports taps to whoever set OnButtonClick. Awake fills in the parts
 * that stay fixed, then RefreshState asks ToolSkinsController for the state and shows the matching
 * mark. The state is cached, so RefreshState must run again after the skin in use or the unlocked
 * list changes.
 */
#include "meta/ToolSkinButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/TapFeedback.h"
#include "meta/ToolSkinsController.h"

void ToolSkinButton::Awake() {
    if (engine::ui::Text* t = m_UnlockDayText.Get())
        t->SetText(engine::Format::CSharp("Day {0}", ToolSkinsController::GetSkinUnlockDay(m_SkinType)));
    if (engine::ui::RawImage* img = m_IconImage.Get())
        img->SetTexture(ToolSkinsController::GetToolSkinSprite(m_SkinType));
    // OnButtonClick is looked up at the tap, not here, so the popup may set or clear it after
    // Awake.
    TapFeedback::Bind(button.Get(), this, [this] {
        if (OnButtonClick) OnButtonClick(this);
    });
    RefreshState();
}

void ToolSkinButton::RefreshState() {
    const Game::GameManager* gm = Game::GameManager::inst;
    // The loaded level plus one serves as the day; without a GameManager it is day 1, when only
    // Tool001 is past its day.
    skinState = ToolSkinsController::Instance().GetSkinState(m_SkinType, gm ? gm->GetLoadedLevel() + 1 : 1);
    auto show = [](const engine::Ref<engine::GameObject>& g, bool on) {
        if (g.Get()) g->SetActive(on);
    };
    // At most one mark is on; an available skin that is not in use shows none.
    show(m_SelectGo, skinState == ToolSkinState::Using);
    show(m_RvLockGo, skinState == ToolSkinState::RvLock);
    show(m_LevelLockGo, skinState == ToolSkinState::LevelLock);
}

ENGINE_ENUM(ToolSkinType, "ToolSkinType", {"None", 0}, {"Tool001", 1}, {"Tool002", 2}, {"Tool003", 3},
            {"Tool004", 4}, {"Tool005", 5}, {"Tool006", 6}, {"Tool007", 7}, {"Tool008", 8});
ENGINE_TYPE(ToolSkinButton, "ToolSkinButton", engine::Component) {
    t.Field("m_SkinType", &ToolSkinButton::m_SkinType);
    t.Field("m_SelectGo", &ToolSkinButton::m_SelectGo);
    t.Field("m_RvLockGo", &ToolSkinButton::m_RvLockGo);
    t.Field("m_LevelLockGo", &ToolSkinButton::m_LevelLockGo);
    t.Field("m_UnlockDayText", &ToolSkinButton::m_UnlockDayText);
    t.Field("m_IconImage", &ToolSkinButton::m_IconImage);
    t.Field("button", &ToolSkinButton::button);
}
