#include "meta/GiftHandOver.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/items/Item.h"
#include "game/items/ScriptableItem.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "ui/GiftDistribution.h"

bool GiftHandOver::Give(GiftDistribution* box, GiftDistributionType type, Game::Unlocks* unlocks,
                        engine::GameObject* askingPopup, std::function<void()> onClosed) {
    engine::DataAsset* next = unlocks ? unlocks->GetCurrentUnlockItem() : nullptr;
    if (!next) return false;
    auto* item = dynamic_cast<ScriptableItem*>(next);
    if (!box || !item) {
        // No gift box to show it in: the item is still the player's, and the schedule moves on.
        if (const Item* asItem = dynamic_cast<const Item*>(next))
            if (UnlockManager* um = UnlockManager::Instance())
                um->UnlockNow(asItem->GetShortName(), true, false, true);
        unlocks->SetCurrentUnlockIndex();
        return false;
    }
    box->giftDistributionType = type;
    box->toGive = item;
    engine::Ref<engine::GameObject> popup(askingPopup);
    // Assigned, never added: one handler however often the box opens; it answers its own opening once.
    auto pending = std::make_shared<bool>(true);
    box->OnDisabled = [popup, pending, onClosed = std::move(onClosed)] {
        if (!*pending) return;
        *pending = false;
        if (engine::GameObject* p = popup.Get()) p->SetActive(true);
        if (onClosed) onClosed();
    };
    engine::Ref<Game::Unlocks> schedule(unlocks);
    box->OnGiftClaimed = [schedule] {
        if (Game::Unlocks* u = schedule.Get()) u->SetCurrentUnlockIndex();
    };
    if (askingPopup) askingPopup->SetActive(false);
    box->GetGameObject()->SetActive(true);
    return true;
}
