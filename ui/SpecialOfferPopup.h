#pragma once
// The special offer at the end of a level: on chosen levels the show step waits while the player may take
// coins, a tool, a brush or a bundle for one video. The remote index picks the offer set and the layout.

#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "services/rewards/Reward.h"

class BrushItem;
class BrushItemWidget;
class Item;
class Rewarder;
class ToolItem;
class ToolItemWidget;
namespace Game {
class ShowStep;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class SpecialOfferPopup : public engine::Component {
public:
    // One offer; any part may be absent (an empty reward, a null item).
    struct Offer {
        Reward coinReward;
        engine::Ref<ToolItem> toolReward;
        engine::Ref<BrushItem> brushReward;
        engine::Ref<ToolItem> toolBundleReward;
        Reward coinBundleReward;
    };
    struct Offers {
        std::string name;
        std::vector<Offer> offer;
    };

    static inline int OffersIndex = 0;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<Rewarder> rewarder;
    std::vector<int> levels;
    std::vector<Offers> offers;
    engine::Ref<engine::GameObject> looseIt;
    float looseItDelay = 2.f;
    engine::Ref<engine::GameObject> group1, group2, group3;
    engine::Ref<engine::ui::Text> group1CoinReward, group1BundleCoinReward, group2CoinReward;
    engine::Ref<ToolItemWidget> group1ToolReward, group1BundleToolReward, group2ToolReward, group3ToolReward;
    engine::Ref<BrushItemWidget> group1BundleBrushReward, group2BrushReward, group3BrushReward;
    engine::Ref<engine::ui::Button> takeGroup1Coin, takeGroup1Tool, takeGroup1Bundle, takeGroup2Coin,
        takeGroup2Tool, takeGroup2Brush, takeGroup3Tool;
    std::string quantityFormatting = "priceformatting";
    std::string itemAddedText = "itemadded";
    int itemAddedFloatingTextIndex = 2;
    engine::Vec2 itemAnimationSize{100.f, 100.f};
    float itemAnimationDuration = 1.5f;
    engine::Vec2 itemAnimationOffset{0.f, -500.f};
    float itemAnimationDelay = 0.f;
    engine::Vec3 itemAnimationScale{1.f, 1.f, 1.f};
    engine::Ease itemAnimationEase = engine::Ease::InQuad;
    engine::Vec3 itemAnimationScalePunch{1.f, 1.f, 1.f};
    float itemAnimationScalePunchDuration = 0.25f;
    float distributeCoinsDuration = 1.1f;
    int DEBUGForcedOffers = -1;
    int DEBUGForcedOffer = -1;

    Offer currentOffer;

    void Awake() override;
    void OnDestroy() override;

    // The show step's hook: true when the popup takes over and releases the step later.
    bool OnSpecialOffer(Game::ShowStep* showStep);
    // The same for a given play count (0-based) and dry-run flag.
    bool TakeOver(Game::ShowStep* showStep, int currentLevel, bool dryRun);
    bool IsOpen() const;
    // The offer index in use: the debug one when set, else the remote one.
    int OfferIndex() const;
    // 1 to 3, or 0 for an index that names no layout.
    static int LayoutOf(int n) { return n % 4; }
    void ShowPopup();
    void HidePopup() { HidePopup(0.f); }
    void HidePopup(float delay);

private:
    enum class Take { Group1Coin, Group1Tool, Group1Bundle, Group2Coin, Group2Tool, Group2Brush, Group3Tool };
    bool CanFill() const;
    void FillLayout(int layout);
    void Wire(const engine::Ref<engine::ui::Button>& button, Take take);
    void OnTake(Take take, engine::GameObject* root);
    void GiveTaken(Take take, engine::GameObject* root);
    void GiveReward(const Reward& reward);
    void GiveItemAndHidePopup(Item* item, engine::GameObject* root, float showDelay);
    Item* LayoutThreeItem() const;
    Item* BundleItem() const;
    engine::Coroutine ShowLooseIt();
    engine::Coroutine AnimateUICR(engine::Ref<engine::GameObject> widget, float showDelay);
    engine::Coroutine ShowItemAddedAndHidePopupCR(float delay);
    engine::Coroutine HidePopupCR(float delay);
    bool StillShowing() const;

    engine::Ref<Game::ShowStep> toComplete;
    engine::Ref<Game::ShowStep> offeredFor_;
    // A take waiting for its video, or a close under way: further taps are ignored.
    bool busy_ = false;
    // The play count the offer was opened for; its place in the level list picks the offer.
    int level_ = -1;
};
