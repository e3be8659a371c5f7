/*
 * Sells the piece in the shown slot and lets the player step through the other occupied ones.
 * Create opens the popup and fills it through SetData, which the arrows use again for each move.
 * Both sale buttons end in Sell, which pays, empties the slot and closes.
 */
#include "meta/DisplayShelfSellPopup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/MetaPopup.h"
#include "meta/TapFeedback.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/wallet/CurrencyCounter.h"

namespace {
// The result follows the order of the saved list, which is also the order the arrows step through.
std::vector<int> OccupiedSlots() {
    std::vector<int> out;
    for (const DisplayShelfSlotData& s : DisplayShelfUtility::DB().SlotListData)
        if (s.state() == SlotState::Occupied) out.push_back(s.slotIndex);
    return out;
}
}  // namespace

DisplayShelfSellPopup* DisplayShelfSellPopup::Create(engine::Transform* parent, int slot) {
    auto* p = MetaPopup::Open<DisplayShelfSellPopup>("DisplayShelf/DisplayShelfSellPopup", parent);
    // Filled right after opening, so the slot is set before a button can use it.
    if (p) p->SetData(slot);
    return p;
}

void DisplayShelfSellPopup::SetData(int slot) {
    // With a single occupied slot there is nowhere to move, so both arrows are hidden.
    const bool several = OccupiedSlots().size() > 1;
    for (auto* b : {leftBtn.Get(), rightBtn.Get()})
        if (b) b->GetGameObject()->SetActive(several);
    slotIndex = slot;
    DisplayShelfSlotData* data = DisplayShelfUtility::GetSlotData(slot);
    if (engine::ui::RawImage* img = itemIcon.Get()) img->SetTexture(data ? data->iconTexture() : nullptr);
    // A slot without data or a record shows a price of 0.
    const LevelRecordData* record = data ? data->levelRecordData() : nullptr;
    if (engine::ui::Text* t = priceText.Get()) t->SetText(std::to_string(record ? record->reward : 0));
}

void DisplayShelfSellPopup::Start() {
    TapFeedback::Bind(BackBtn.Get(), this, [this] { Close(); });
    TapFeedback::Bind(SellBtn.Get(), this, [this] { Sell(1); });
    TapFeedback::Bind(SellX3Btn.Get(), this, [this] {
        AdHandler* ads = AdHandler::Instance();
        // Without an ad handler the button sells at the single price instead of doing nothing.
        if (!ads) {
            Sell(1);
            return;
        }
        // The popup can be gone before the video ends, so the callbacks hold a Ref. If it no
        // longer resolves, no sale takes place and the piece stays on the shelf.
        engine::Ref<DisplayShelfSellPopup> self(this);
        ads->PlayRewardedAd(
            "claimmultiplier",
            [self] {
                if (auto* p = self.Get()) p->Sell(3);
            },
            [self](const std::string* why) {
                engine::Log::Error("Shelf sale video failed: {}", why ? *why : std::string("no reason"));
                // A failed video still sells the piece, at the single price.
                if (auto* p = self.Get()) p->Sell(1);
            });
    });
    TapFeedback::Bind(leftBtn.Get(), this, [this] { Move(-1); });
    TapFeedback::Bind(rightBtn.Get(), this, [this] { Move(1); });
}

void DisplayShelfSellPopup::Sell(int multiple) {
    // One sale per piece, however many taps reach the buttons.
    if (sold_) return;
    // Set before paying, so a video result that arrives after a sale pays nothing more.
    sold_ = true;
    DisplayShelfSlotData* data = DisplayShelfUtility::GetSlotData(slotIndex);
    const LevelRecordData* record = data ? data->levelRecordData() : nullptr;
    // Without a record nothing is paid, yet the slot is still emptied and the popup closes.
    if (record) {
        // A reward of 50 pays 50 for a plain sale and 150 after the video.
        const int paid = multiple * record->reward;
        Reward r(Currency::Coin, paid);
        if (Rewarder* rw = Rewarder::Instance()) rw->Give(&r);
        // Sent after the payment, so the balance passed along is read afterwards. A tripled sale
        // does not send it.
        if (multiple == 1 && Game::GameManager::coinsGainedEvent.HasSubscribers())
            Game::GameManager::coinsGainedEvent.Invoke(paid, CurrencyCounter::GetCurrency(Currency::Coin));
    }
    // The record and its reward are read above, before the slot loses its piece.
    DisplayShelfUtility::UpdateSlotData(slotIndex, "");
    Close();
}

void DisplayShelfSellPopup::Move(int step) {
    const std::vector<int> slots = OccupiedSlots();
    auto at = std::find(slots.begin(), slots.end(), slotIndex);
    // The shown slot may no longer be occupied; then there is no place to step from and the view
    // stays.
    if (at == slots.end() || slots.empty()) return;
    const int n = static_cast<int>(slots.size());
    const int i = static_cast<int>(at - slots.begin());
    // Wraps at both ends. C++ keeps the sign in a remainder, hence the added n: with slots 0, 2
    // and 3 occupied and slot 0 shown, a step of -1 gives (-1 + 3) % 3 = 2, which is slot 3.
    SetData(slots[static_cast<size_t>(((i + step) % n + n) % n)]);
}

void DisplayShelfSellPopup::Close() {
    // closed_ belongs to this popup and is passed with each close request, whether from the back
    // button or a sale.
    MetaPopup::Close(this, closed_);
}

ENGINE_TYPE(DisplayShelfSellPopup, "DisplayShelfSellPopup", engine::Component) {
    t.Field("BackBtn", &DisplayShelfSellPopup::BackBtn);
    t.Field("SellBtn", &DisplayShelfSellPopup::SellBtn);
    t.Field("SellX3Btn", &DisplayShelfSellPopup::SellX3Btn);
    t.Field("itemIcon", &DisplayShelfSellPopup::itemIcon);
    t.Field("leftBtn", &DisplayShelfSellPopup::leftBtn);
    t.Field("rightBtn", &DisplayShelfSellPopup::rightBtn);
    t.Field("priceText", &DisplayShelfSellPopup::priceText);
}
