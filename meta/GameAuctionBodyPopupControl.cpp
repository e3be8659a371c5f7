/*
 * Sets the popup's look when it is enabled, choosing the badge, the label's place and one of two
 * body pictures from the current switches. Nothing is updated while it stays open.
 */
#include "meta/GameAuctionBodyPopupControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/startup/switches/ABTest2_9_0.h"

void GameAuctionBodyPopupControl::OnEnable() {
    // Both conditions are needed: outside an auction level the badge shows even when the test
    // makes bodies free.
    const bool free = Game::GameManager::isAuctionLevel && ABTest2_6_0DataManager::IsAuctionBodyFree();
    if (engine::GameObject* badge = m_RV.Get()) badge->SetActive(!free);
    // The label moves over to make room for the badge.
    if (engine::ui::RectTransform* t = ButtonText.Get()) {
        engine::Vec2 p = t->GetAnchoredPosition();
        // Both cases are written, so a label moved by an earlier opening goes back to 0.
        p.x = free ? 0.f : 60.f;
        t->SetAnchoredPosition(p);
    }
    const bool contextual = ABTest2_9_0::contextualRvEnable();
    if (engine::GameObject* n = newBody.Get()) n->SetActive(contextual);
    if (engine::GameObject* o = oldBody.Get()) o->SetActive(!contextual);
}

ENGINE_TYPE(GameAuctionBodyPopupControl, "GameAuctionBodyPopupControl", engine::Component) {
    t.Field("m_RV", &GameAuctionBodyPopupControl::m_RV);
    t.Field("ButtonText", &GameAuctionBodyPopupControl::ButtonText);
    t.Field("oldBody", &GameAuctionBodyPopupControl::oldBody);
    t.Field("newBody", &GameAuctionBodyPopupControl::newBody);
}
