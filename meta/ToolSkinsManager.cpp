/*
 * Ties tool skins to the menu and to the end-of-level screen. Awake registers this object as
 * Instance, listens for the menu state and installs ShowToolSkinReward as the screen's hook;
 * OnDestroy undoes all three. The badge is recounted at Start, on each entry to the menu and when
 * ToolSkinPopup finishes a video claim.
 */
#include "meta/ToolSkinsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/TapFeedback.h"
#include "meta/ToolSkinPopup.h"
#include "meta/ToolSkinRewardPopup.h"
#include "meta/ToolSkinsController.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "ui/EndOfGameScreen.h"
#include "ui/UIManager.h"

using Game::GameManager;

void ToolSkinsManager::Awake() {
    Instance = this;
    if (engine::ui::Button* b = m_SkinButton.Get()) b->GetGameObject()->SetActive(ABTest2_8_0::IsToolSkins());
    TapFeedback::Bind(m_SkinButton.Get(), this, [this] { OnSkinButtonClick(); });
    GameManager::OnStateChanged.Add(this, [this](GameManager::State s, GameManager::State) {
        if (s == GameManager::State::Menu) UpdateRedDot();
    });
    // The hook is a static function, so it does not depend on this object's lifetime, but there is
    // one slot and a later assignment replaces it.
    EndOfGameScreen::beforeNextLevel = &ShowToolSkinReward;
}

bool ToolSkinsManager::ShowToolSkinReward(engine::Transform* parent, std::function<void()> then) {
    if (!ABTest2_8_0::IsToolSkins() || !UIManager::inst) return false;
    ToolSkinsController& skins = ToolSkinsController::Instance();
    // Looks one day ahead: at the end of day 3 it asks for day 4 and finds Tool002. On most days
    // no skin matches and the offer is skipped.
    const ToolSkinType due = ToolSkinsController::WaitingUnlockSkin(UIManager::inst->GetLevelDay() + 1);
    if (due == ToolSkinType::None || skins.Model().IsUnlocked(due)) return false;
    ToolSkinRewardPopup* popup = ToolSkinRewardPopup::Create(due, ABTest2_8_0::IsToolSkinsRv(), parent);
    // A popup that fails to open counts as no offer; false tells the caller that then will not be
    // run from here.
    if (!popup) return false;
    // Attached for claim and skip alike, so the flow goes on whichever the player picks.
    popup->OnClosePopup = std::move(then);
    return true;
}

void ToolSkinsManager::Start() {
    if (engine::ui::Button* b = m_SkinButton.Get())
        if (engine::Transform* label = b->GetTransform()->Find("Label"))
            if (auto* t = label->GetGameObject()->GetComponent<engine::ui::Text>()) t->SetText("TOOLS");
    // Counted here too, since the menu state may have been entered before Awake subscribed.
    UpdateRedDot();
}

void ToolSkinsManager::OnDestroy() {
    // If a newer manager has taken over Instance, its pointer and hook are left alone; only this
    // object's own subscription is removed.
    if (Instance == this) {
        Instance = nullptr;
        EndOfGameScreen::beforeNextLevel = nullptr;
    }
    GameManager::OnStateChanged.RemoveAll(this);
}

void ToolSkinsManager::OnSkinButtonClick() {
    ToolSkinPopup::Create(UiRoot.Get());
}

void ToolSkinsManager::UpdateRedDot() {
    engine::ui::Button* b = m_SkinButton.Get();
    engine::Transform* dot = b ? b->GetTransform()->Find("redDot") : nullptr;
    if (!dot) return;
    // Without a UIManager day 1 is used, for which nothing is due, so the badge hides.
    const int waiting =
        ToolSkinsController::Instance().WaitingCount(UIManager::inst ? UIManager::inst->GetLevelDay() : 1);
    dot->GetGameObject()->SetActive(waiting > 0);
    if (engine::Transform* n = dot->Find("Text"))
        if (auto* t = n->GetGameObject()->GetComponent<engine::ui::Text>())
            t->SetText(std::to_string(waiting));
}

ENGINE_TYPE(ToolSkinsManager, "ToolSkinsManager", engine::Component) {
    t.Field("m_SkinButton", &ToolSkinsManager::m_SkinButton);
    t.Field("UiRoot", &ToolSkinsManager::UiRoot);
}
