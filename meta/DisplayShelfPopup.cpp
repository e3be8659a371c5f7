/*
 * Runs the shelf popup as a single instance, from its creation to the callback fired on its
 * destruction. Start gives each button its slot data and routes its taps to OnSlotPressed, where
 * the slot's state picks the action. A piece waiting to be placed arrives as tempDisplayShelfKey,
 * shared with the end-of-level button.
 */
#include "meta/DisplayShelfPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "meta/DisplayShelfSellPopup.h"
#include "meta/DisplayShelfSlot.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/GameAuctionManager.h"
#include "meta/MetaPopup.h"
#include "meta/TapFeedback.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "ui/AndroidBackButton.h"

DisplayShelfPopup* DisplayShelfPopup::Create(engine::Transform* parent) {
    // A second call returns the open popup and ignores the new parent.
    if (Instance) return Instance;
    return MetaPopup::Open<DisplayShelfPopup>("DisplayShelf/DisplayShelfPopup", parent);
}

void DisplayShelfPopup::Awake() {
    Instance = this;
    TapFeedback::Bind(backBtn.Get(), this, [this] { Close(); });
    TapFeedback::Bind(tipBtn.Get(), this, [this] {
        if (tipGo.Get()) tipGo->SetActive(false);
    });
    if (tipGo.Get()) tipGo->SetActive(false);
    // Made at run time, so the back key's scene list cannot name it.
    Game::AndroidBackButton::AddCloser(this, [this] {
        Close();
        return true;
    });
}

void DisplayShelfPopup::Start() {
    for (auto& ref : shelfButtons) {
        DisplayShelfSlot* s = ref.Get();
        // Entries without a slot are skipped, so the list may have gaps.
        if (!s) continue;
        s->SetData(DisplayShelfUtility::GetSlotData(s->slotIndex));
        s->OnSlotBtnClickEvent = [this](DisplayShelfSlot* slot) { OnSlotPressed(slot); };
    }
    // The tip shows only when a piece is waiting and no slot is empty for it; with an empty slot
    // the player can place it at once.
    if (!DisplayShelfUtility::tempDisplayShelfKey.empty() && !DisplayShelfUtility::GetEmptySlot() &&
        tipGo.Get())
        tipGo->SetActive(true);
}

void DisplayShelfPopup::OnDestroy() {
    // The closer captures this popup, so it must go before the popup does.
    Game::AndroidBackButton::RemoveCloser(this);
    if (Instance == this) Instance = nullptr;
    CancelInvoke();
    for (auto& ref : shelfButtons)
        if (DisplayShelfSlot* s = ref.Get()) s->OnSlotBtnClickEvent = nullptr;
    // Called from here rather than from Close, so it also runs when something else destroys the
    // popup. It comes last, when Instance is already cleared, and is moved out first so it cannot
    // run twice.
    if (auto done = std::move(OnClosePopupEvent)) done();
}

void DisplayShelfPopup::Close() {
    engine::Destroy(GetGameObject());
}

void DisplayShelfPopup::OnSlotPressed(DisplayShelfSlot* slot) {
    const int index = slot->slotIndex;
    switch (slot->State()) {
        case SlotState::Empty:
            if (!DisplayShelfUtility::tempDisplayShelfKey.empty()) {
                // The key is stored before it is cleared, as the argument is the shared key
                // itself. With no piece waiting, a tap on an empty slot does nothing.
                DisplayShelfUtility::UpdateSlotData(index, DisplayShelfUtility::tempDisplayShelfKey);
                DisplayShelfUtility::tempDisplayShelfKey.clear();
                if (tipGo.Get()) tipGo->SetActive(false);
            }
            break;
        case SlotState::Occupied:
            if (ABTest2_9_0::IsDisplayShelfAuction()) {
                if (GameAuctionManager* am = GameAuctionManager::Find()) {
                    // The slot is noted before the auction loads, and only when there is an
                    // auction manager to load it.
                    DisplayShelfUtility::auctionSlotId = index;
                    am->LoadAuction();
                }
            } else {
                // The sale popup goes under this popup's parent, not under this popup.
                DisplayShelfSellPopup::Create(GetTransform()->GetParent(), index);
            }
            break;
        case SlotState::RvLocked:
            // The callbacks hold only the slot number, neither the popup nor the button, so the
            // slot can still be unlocked if the shelf closes during the video. Without an ad
            // handler the tap does nothing.
            if (AdHandler* ads = AdHandler::Instance())
                ads->PlayRewardedAd(
                    "unlockShelfSlotRV", [index] { DisplayShelfUtility::UnlockSlotRv(index); },
                    [](const std::string* why) {
                        engine::Log::Error("Shelf slot video failed: {}",
                                           why ? *why : std::string("no reason"));
                    });
            break;
        default:
            break;
    }
}

ENGINE_TYPE(DisplayShelfPopup, "DisplayShelfPopup", engine::Component) {
    t.Field("backBtn", &DisplayShelfPopup::backBtn);
    t.Field("tipBtn", &DisplayShelfPopup::tipBtn);
    t.Field("tipGo", &DisplayShelfPopup::tipGo);
    t.Field("shelfButtons", &DisplayShelfPopup::shelfButtons);
    t.Method("DelayHideAnim", &DisplayShelfPopup::DelayHideAnim);
}
