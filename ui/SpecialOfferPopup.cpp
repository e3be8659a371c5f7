/*
 * Offers a reward for watching a video when the show step of a listed level asks, and holds that
 * step until the popup has closed. The request arrives through the ShowStep hook at TakeOver,
 * which refuses it or keeps the step in toComplete and opens one of three layouts. A tap goes
 * through OnTake to the video, GiveTaken then hands out coins or an item, and the closing paths
 * meet in HidePopupCR, which releases the step. From the first tap until that close, busy_ keeps
 * further taps out.
 */
#include "ui/SpecialOfferPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Format.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/items/BrushItem.h"
#include "game/items/ToolItem.h"
#include "game/items/ToolItemWidget.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/BrushItemWidget.h"
#include "steps/sculpting/clay/ShowStep.h"

using Game::GameManager;

namespace {
// Accepts null, so a layout object that is not set is simply skipped.
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// Fills an item display, or hides it (and what takes it) when the offer has no such item.
template <class W>
void ShowItem(const engine::Ref<W>& widget, Item* item) {
    W* w = widget.Get();
    if (!w) return;
    w->GetGameObject()->SetActive(item != nullptr);
    if (!item) return;
    w->SetItem(item);
    w->Init();
}
void ShowButton(const engine::Ref<engine::ui::Button>& b, bool shown) {
    if (engine::ui::Button* x = b.Get()) x->GetGameObject()->SetActive(shown);
}
std::string Quantity(const std::string& formatting, const Reward& r) {
    const Brae::Txt::TextManager* tm = Brae::Txt::TextManager::Instance();
    // Without the texts the bare amount still reads right.
    const std::string format =
        tm && tm->IsInitialized() ? Brae::Txt::TextManager::T(formatting, "global") : std::string("{0}");
    // GiveReward applies the same multiplier, so the label matches what is paid: a quantity of 100
    // with a multiplier of 2 reads 200. Change the two together.
    return engine::Format::CSharp(format, r.quantity * UnlockManager::RewardMultiplier);
}
}  // namespace

void SpecialOfferPopup::Awake() {
    engine::Ref<SpecialOfferPopup> self(this);
    // The hook is a single static slot, so the popup that woke last answers it. Once that popup is
    // gone, the reference is empty and the hook answers false.
    Game::ShowStep::OnSpecialOffer = [self](Game::ShowStep* s) {
        SpecialOfferPopup* p = self.Get();
        return p && p->OnSpecialOffer(s);
    };
    SetShown(popup.Get(), false);
    Wire(takeGroup1Coin, Take::Group1Coin);
    Wire(takeGroup1Tool, Take::Group1Tool);
    Wire(takeGroup1Bundle, Take::Group1Bundle);
    Wire(takeGroup2Coin, Take::Group2Coin);
    Wire(takeGroup2Tool, Take::Group2Tool);
    Wire(takeGroup2Brush, Take::Group2Brush);
    Wire(takeGroup3Tool, Take::Group3Tool);
}

void SpecialOfferPopup::OnDestroy() {
    // The hook reads a weak handle, so a newer popup's hook is left alone.
    if (GameManager::inst == nullptr) Game::ShowStep::OnSpecialOffer = nullptr;
}

// Connects a button to its Take value; an unset button is skipped. The button's object goes along
// as the root under which GiveItemAndHidePopup looks for the item picture to animate.
void SpecialOfferPopup::Wire(const engine::Ref<engine::ui::Button>& button, Take take) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    engine::GameObject* root = b->GetGameObject();
    b->onClick.Add(this,
                   [this, take, ref = engine::Ref<engine::GameObject>(root)] { OnTake(take, ref.Get()); });
}

bool SpecialOfferPopup::IsOpen() const {
    const engine::GameObject* p = popup.Get();
    return p && p->IsActiveSelf();
}

// A debug value above 0 wins over the shared index. The result counts from 1, and 0 or less means
// that no offer is made.
int SpecialOfferPopup::OfferIndex() const {
    return DEBUGForcedOffers > 0 ? DEBUGForcedOffers : OffersIndex;
}

bool SpecialOfferPopup::CanFill() const {
    const int n = OfferIndex();
    if (offers.empty()) return false;
    // The index counts from 1 and wraps: with three sets, 1 picks set 0, 3 picks set 2 and 4 picks
    // set 0 again. It must be at least 1 here, which TakeOver checks before it calls CanFill.
    const Offers& set = offers[static_cast<size_t>((n - 1) % static_cast<int>(offers.size()))];
    return !set.offer.empty();
}

bool SpecialOfferPopup::OnSpecialOffer(Game::ShowStep* showStep) {
    const GameManager* gm = GameManager::inst;
    // With no manager only an already open popup can answer. TakeOver then returns before it looks
    // at the level, so the old level_ passed below decides nothing.
    if (!gm && !IsOpen()) return false;
    return TakeOver(showStep, gm ? gm->GetCurrentLevel() : level_, gm && gm->isDryRun());
}

// Returns true when the popup keeps the step and will finish it on closing, and false when the
// caller should carry on by itself.
bool SpecialOfferPopup::TakeOver(Game::ShowStep* showStep, int currentLevel, bool dryRun) {
    if (IsOpen()) {
        // A popup that is already open starts no second offer; it adopts the asking step, and
        // closing releases that one.
        toComplete = showStep;
        return true;
    }
    // One offer per show: a step released by the popup that asks again goes on.
    if (showStep && offeredFor_.Get() == showStep) return false;
    const int n = OfferIndex();
    if (n <= 0 || dryRun) return false;
    // Only levels in the designer's list get an offer; an empty list turns the offers off.
    if (std::find(levels.begin(), levels.end(), currentLevel) == levels.end()) return false;
    // An index with no layout, or designer data with nothing to offer, would open an empty popup.
    if (LayoutOf(n) == 0 || !CanFill()) {
        engine::Log::Error("Special offer {} has nothing to show; the level goes on", n);
        return false;
    }
    toComplete = showStep;
    // Unlike toComplete, this is not cleared on closing. It is what lets the check above refuse
    // the same step when it asks a second time.
    offeredFor_ = showStep;
    // Has to be set before ShowPopup, which uses it to choose the offer.
    level_ = currentLevel;
    ShowPopup();
    return true;
}

void SpecialOfferPopup::ShowPopup() {
    if (!CanFill()) return;
    const int n = OfferIndex();
    const Offers& set = offers[static_cast<size_t>((n - 1) % static_cast<int>(offers.size()))];
    int index = DEBUGForcedOffer;
    // A debug value of -1 means that no offer is forced. The level's place in the list then
    // chooses: with levels 4, 9 and 14 and two offers in the set, level 14 is at place 2 and wraps
    // round to offer 0.
    if (index == -1)
        index = static_cast<int>(std::find(levels.begin(), levels.end(), level_) - levels.begin());
    currentOffer = set.offer[static_cast<size_t>(std::max(0, index) % static_cast<int>(set.offer.size()))];
    const int layout = LayoutOf(n);
    SetShown(group1.Get(), layout == 1);
    SetShown(group2.Get(), layout == 2);
    SetShown(group3.Get(), layout == 3);
    // The layout is filled while the popup is still hidden, so the contents of an earlier offer
    // are not seen.
    FillLayout(layout);
    // Taps count again only from here, as OnTake ignores them while busy_ is set.
    busy_ = false;
    SetShown(looseIt.Get(), false);
    SetShown(popup.Get(), true);
    StartCoroutine(ShowLooseIt());
}

void SpecialOfferPopup::FillLayout(int layout) {
    const Offer& o = currentOffer;
    if (layout == 1) {
        if (engine::ui::Text* t = group1CoinReward.Get())
            t->SetText(Quantity(quantityFormatting, o.coinReward));
        if (engine::ui::Text* t = group1BundleCoinReward.Get())
            t->SetText(Quantity(quantityFormatting, o.coinBundleReward));
        ShowItem(group1ToolReward, o.toolReward.Get());
        ShowItem(group1BundleBrushReward, o.brushReward.Get());
        // The bundle shows one item, the brush if there is one and otherwise the tool. BundleItem
        // makes the same choice when the item is given.
        ShowItem(group1BundleToolReward, o.brushReward.Get() ? nullptr : o.toolBundleReward.Get());
        ShowButton(takeGroup1Coin, !o.coinReward.isEmpty());
        ShowButton(takeGroup1Tool, o.toolReward.Get() != nullptr);
        // Either half is enough for the bundle: an item without coins or coins without an item.
        ShowButton(takeGroup1Bundle, BundleItem() != nullptr || !o.coinBundleReward.isEmpty());
    } else if (layout == 2) {
        if (engine::ui::Text* t = group2CoinReward.Get())
            t->SetText(Quantity(quantityFormatting, o.coinReward));
        ShowItem(group2ToolReward, o.toolReward.Get());
        ShowItem(group2BrushReward, o.brushReward.Get());
        ShowButton(takeGroup2Coin, !o.coinReward.isEmpty());
        ShowButton(takeGroup2Tool, o.toolReward.Get() != nullptr);
        ShowButton(takeGroup2Brush, o.brushReward.Get() != nullptr);
    } else if (layout == 3) {
        ShowItem(group3ToolReward, o.toolReward.Get());
        // Here the tool comes before the brush, the reverse of the bundle. LayoutThreeItem must
        // keep the same order, so that the item shown is the item given.
        ShowItem(group3BrushReward, o.toolReward.Get() ? nullptr : o.brushReward.Get());
        ShowButton(takeGroup3Tool, LayoutThreeItem() != nullptr);
    }
}

Item* SpecialOfferPopup::LayoutThreeItem() const {
    if (ToolItem* t = currentOffer.toolReward.Get()) return t;
    return currentOffer.brushReward.Get();
}

// Null when the offer has neither item; the bundle is then coins only, and GiveTaken closes the
// popup without an item animation.
Item* SpecialOfferPopup::BundleItem() const {
    if (BrushItem* b = currentOffer.brushReward.Get()) return b;
    return currentOffer.toolBundleReward.Get();
}

engine::Coroutine SpecialOfferPopup::ShowLooseIt() {
    co_await engine::WaitForSecondsRealtime(looseItDelay);
    // The popup may have closed during the delay, so its state is asked again.
    if (IsOpen()) SetShown(looseIt.Get(), true);
}

void SpecialOfferPopup::OnTake(Take take, engine::GameObject* root) {
    // A second tap while the video plays asks for no second video.
    if (busy_ || !IsOpen()) return;
    // Stays set until HidePopupCR has closed the popup. A failed video closes it too, so one
    // showing allows one try.
    busy_ = true;
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("Special offer: no advert door");
        // Without the advert service the popup still has to close, or the show step would stay
        // held.
        HidePopup(0.5f);
        return;
    }
    // The popup or the button may be gone by the time the video ends, so the callbacks keep
    // references and check them instead of using raw pointers.
    engine::Ref<SpecialOfferPopup> self(this);
    engine::Ref<engine::GameObject> from(root);
    ads->PlayRewardedAd(
        "takeoffer",
        [self, take, from] {
            if (SpecialOfferPopup* p = self.Get()) p->GiveTaken(take, from.Get());
        },
        [self](const std::string* reason) {
            // The reason is optional; a null one is logged as empty text.
            engine::Log::Error("Special offer video failed: {}", reason ? *reason : "");
            if (SpecialOfferPopup* p = self.Get()) p->HidePopup(0.5f);
        });
}

// Runs from the video's success callback and hands out what the tapped button stands for. Each
// case also starts the closing, since nothing else releases the step after a successful video.
void SpecialOfferPopup::GiveTaken(Take take, engine::GameObject* root) {
    // Works on a copy, so a change to currentOffer during the giving cannot alter what is paid.
    const Offer o = currentOffer;
    switch (take) {
        case Take::Group1Coin:
        case Take::Group2Coin:
            GiveReward(o.coinReward);
            // HidePopupCR first looks for running animations after this delay, which gives the
            // coins 0.1 seconds to start moving.
            HidePopup(0.1f);
            break;
        case Take::Group1Tool:
        case Take::Group2Tool:
            GiveItemAndHidePopup(o.toolReward.Get(), root, 0.f);
            break;
        case Take::Group2Brush:
            GiveItemAndHidePopup(o.brushReward.Get(), root, 0.f);
            break;
        case Take::Group3Tool:
            GiveItemAndHidePopup(LayoutThreeItem(), root, 0.f);
            break;
        case Take::Group1Bundle:
            // The coins go first, and the item's animation is held back by distributeCoinsDuration
            // to leave them time. The item itself is given without that delay.
            GiveReward(o.coinBundleReward);
            if (Item* item = BundleItem())
                GiveItemAndHidePopup(item, root, distributeCoinsDuration);
            else
                HidePopup(0.1f);
            break;
    }
}

void SpecialOfferPopup::GiveReward(const Reward& reward) {
    if (reward.isEmpty()) return;
    Reward r = reward.Clone();
    // The multiplier goes into the clone; applied to the offer itself, it would grow again with
    // each payment.
    r.quantity *= UnlockManager::RewardMultiplier;
    engine::Log::Info("Special offer giving: " + std::to_string(r.quantity) + " " + CurrencyName(r.currency));
    Rewarder* q = rewarder.Get();
    // The popup's own reward queue comes first, and the game manager's is used when none is set.
    if (!q && GameManager::inst) q = GameManager::inst->rewarder.Get();
    if (!q) {
        engine::Log::Error("Special offer: no reward queue; {} not paid", r.ToString());
        return;
    }
    q->Give(&r);
}

void SpecialOfferPopup::GiveItemAndHidePopup(Item* item, engine::GameObject* root, float showDelay) {
    // With nothing to give the popup must still close, or the step would never be finished.
    if (!item) {
        HidePopup(0.1f);
        return;
    }
    engine::GameObject* widget = nullptr;
    // The kind of item decides which widget to look for under the button. If none is found, only
    // the animation is left out; the item is still given.
    if (root && dynamic_cast<ToolItem*>(item)) {
        if (auto* w = root->GetComponentInChildren<ToolItemWidget>()) widget = w->GetGameObject();
    } else if (root && dynamic_cast<BrushItem*>(item)) {
        if (auto* w = root->GetComponentInChildren<BrushItemWidget>()) widget = w->GetGameObject();
    }
    if (widget) StartCoroutine(AnimateUICR(engine::Ref<engine::GameObject>(widget), showDelay));
    // The popup disappears at once, but the show step stays held until the coroutine started below
    // has run through HidePopupCR.
    SetShown(popup.Get(), false);
    const std::string id = item->GetShortName();
    engine::Log::Info("Special offer giving item: " + id);
    if (UnlockManager* u = UnlockManager::Instance()) {
        u->UnlockNow(id, true, false, true);
        u->PurchaseNow(id, true, false);
    } else {
        engine::Log::Error("Special offer: no unlock manager; {} not given", id);
    }
    // With an animation delay of 0.5, a show delay of 1 and a duration of 0.4, the message comes
    // after 1.9 seconds. The opening punch is not in the sum; HidePopupCR waits for whatever is
    // left of the animation.
    StartCoroutine(ShowItemAddedAndHidePopupCR(itemAnimationDelay + showDelay + itemAnimationDuration));
}

engine::Coroutine SpecialOfferPopup::AnimateUICR(engine::Ref<engine::GameObject> widget, float showDelay) {
    co_await engine::WaitForSecondsRealtime(showDelay);
    engine::GameObject* source = widget.Get();
    engine::GameObject* p = popup.Get();
    // Either object may have gone during the wait. Only the animation is lost then, as the item
    // was given before it.
    if (!source || !p) co_return;
    // A copy beside the popup, so that it stays in sight while the popup is hidden.
    engine::GameObject* copy = engine::Instantiate(source, p->GetTransform()->GetParent());
    copy->SetActive(true);
    engine::Transform* t = copy->GetTransform();
    t->SetLocalPosition(engine::Vec3(0.f));
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(itemAnimationScale);
    // The slide below moves the anchored position, so a copy without a RectTransform gets one.
    auto* rt = engine::ui::RectTransform::Of(copy);
    if (!rt) rt = copy->AddComponent<engine::ui::RectTransform>();
    {
        // Anchors and pivot at 0.5 with no offset centre the copy in its parent, wherever the
        // original stood inside the popup.
        rt->SetAnchorMin(engine::Vec2(0.5f, 0.5f));
        rt->SetAnchorMax(engine::Vec2(0.5f, 0.5f));
        rt->SetPivot(engine::Vec2(0.5f, 0.5f));
        rt->SetAnchoredPosition(engine::Vec2(0.f));
        rt->SetSizeDelta(itemAnimationSize);
    }
    engine::Sequence s = engine::Sequence::Create();
    s.Append(engine::DOPunchScale(t, itemAnimationScalePunch, itemAnimationScalePunchDuration, 5, 0.5f));
    s.AppendInterval(itemAnimationDelay);
    s.Append(
        engine::ui::DOAnchorPos(rt, itemAnimationOffset, itemAnimationDuration).SetEase(itemAnimationEase));
    s.SetUpdate(true);
    // The popup is the target, not the copy, because StillShowing looks for tweens on the popup.
    // With another target the step could be released while the item is still moving.
    s.SetTarget(p);
    // The copy is not a child of the popup, so hiding the popup does not remove it; the end of the
    // sequence does. The reference covers a copy that is destroyed earlier.
    s.OnComplete([c = engine::Ref<engine::GameObject>(copy)] {
        if (engine::GameObject* g = c.Get()) engine::Destroy(g);
    });
}

engine::Coroutine SpecialOfferPopup::ShowItemAddedAndHidePopupCR(float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    // A negative index or an empty text key turns the message off. It is started before
    // HidePopupCR, so that StillShowing sees it and waits for it.
    if (itemAddedFloatingTextIndex >= 0 && !itemAddedText.empty())
        if (FloatingText* f = FloatingText::instance.Get())
            f->InitializeScriptableText(itemAddedFloatingTextIndex, GetTransform()->GetPosition(),
                                        Brae::Txt::TextManager::T(itemAddedText, "global"));
    co_await HidePopupCR(0.f);
}

void SpecialOfferPopup::HidePopup(float delay) {
    // Set at once, so no tap gets in during the delay or while animations run out.
    busy_ = true;
    StartCoroutine(HidePopupCR(delay));
}

// Any one of the three holds the close: moving coins, a floating text or a tween on the popup. A
// missing floating text object counts as nothing showing.
bool SpecialOfferPopup::StillShowing() const {
    const FloatingText* f = FloatingText::instance.Get();
    return CurrencyCounter::isAnyCurrencyAnimating() || (f && f->isShowingAnything()) ||
           engine::Tweens::IsTweening(popup.Get());
}

engine::Coroutine SpecialOfferPopup::HidePopupCR(float delay) {
    if (delay > 0.f) co_await engine::WaitForSecondsRealtime(delay);
    // Checked again every frame, with no time limit, so an animation that never ends would keep
    // the step held.
    while (StillShowing())
        co_await engine::NextFrame();
    // Must come before FinishUp. A step that asks again while the popup still counts as open would
    // be adopted by TakeOver and held once more.
    SetShown(popup.Get(), false);
    busy_ = false;
    // The step is released once, however many closes were asked for.
    engine::Ref<Game::ShowStep> step = toComplete;
    // Emptied before FinishUp is called, so anything that call stores in toComplete is not wiped
    // out afterwards.
    toComplete = nullptr;
    if (Game::ShowStep* s = step.Get()) s->FinishUp();
}

ENGINE_STRUCT(SpecialOfferPopup::Offer, "SpecialOfferPopup.Offer") {
    using O = SpecialOfferPopup::Offer;
    t.Field("coinReward", &O::coinReward);
    t.Field("toolReward", &O::toolReward);
    t.Field("brushReward", &O::brushReward);
    // Read only for the bundle of layout 1, and only when brushReward is not set.
    t.Field("toolBundleReward", &O::toolBundleReward);
    t.Field("coinBundleReward", &O::coinBundleReward);
}
// The offer index picks one of these sets, and the level then picks one offer inside it.
ENGINE_STRUCT(SpecialOfferPopup::Offers, "SpecialOfferPopup.Offers") {
    t.Field("name", &SpecialOfferPopup::Offers::name);
    t.Field("offer", &SpecialOfferPopup::Offers::offer);
}
ENGINE_TYPE(SpecialOfferPopup, "Game.SpecialOfferPopup", engine::Component) {
    using P = SpecialOfferPopup;
    t.Field("popup", &P::popup);
    t.Field("rewarder", &P::rewarder);
    // A level's place in this list picks its offer, so changing the order changes which level gets
    // which offer.
    t.Field("levels", &P::levels);
    t.Field("offers", &P::offers);
    t.Field("looseIt", &P::looseIt);
    t.Field("looseItDelay", &P::looseItDelay);
    t.Field("group1", &P::group1);
    t.Field("group2", &P::group2);
    t.Field("group3", &P::group3);
    t.Field("group1CoinReward", &P::group1CoinReward);
    t.Field("group1BundleCoinReward", &P::group1BundleCoinReward);
    t.Field("group2CoinReward", &P::group2CoinReward);
    t.Field("group1ToolReward", &P::group1ToolReward);
    t.Field("group1BundleToolReward", &P::group1BundleToolReward);
    t.Field("group2ToolReward", &P::group2ToolReward);
    t.Field("group3ToolReward", &P::group3ToolReward);
    t.Field("group1BundleBrushReward", &P::group1BundleBrushReward);
    t.Field("group2BrushReward", &P::group2BrushReward);
    t.Field("group3BrushReward", &P::group3BrushReward);
    t.Field("takeGroup1Coin", &P::takeGroup1Coin);
    t.Field("takeGroup1Tool", &P::takeGroup1Tool);
    t.Field("takeGroup1Bundle", &P::takeGroup1Bundle);
    t.Field("takeGroup2Coin", &P::takeGroup2Coin);
    t.Field("takeGroup2Tool", &P::takeGroup2Tool);
    t.Field("takeGroup2Brush", &P::takeGroup2Brush);
    t.Field("takeGroup3Tool", &P::takeGroup3Tool);
    t.Field("quantityFormatting", &P::quantityFormatting);
    t.Field("itemAddedText", &P::itemAddedText);
    t.Field("itemAddedFloatingTextIndex", &P::itemAddedFloatingTextIndex);
    t.Field("itemAnimationSize", &P::itemAnimationSize);
    t.Field("itemAnimationDuration", &P::itemAnimationDuration);
    t.Field("itemAnimationOffset", &P::itemAnimationOffset);
    t.Field("itemAnimationDelay", &P::itemAnimationDelay);
    t.Field("itemAnimationScale", &P::itemAnimationScale);
    t.Field("itemAnimationEase", &P::itemAnimationEase);
    t.Field("itemAnimationScalePunch", &P::itemAnimationScalePunch);
    t.Field("itemAnimationScalePunchDuration", &P::itemAnimationScalePunchDuration);
    t.Field("distributeCoinsDuration", &P::distributeCoinsDuration);
    // Off at 0 or less, while DEBUGForcedOffer is off at -1; a 0 there forces the first offer of
    // the set.
    t.Field("DEBUGForcedOffers", &P::DEBUGForcedOffers);
    t.Field("DEBUGForcedOffer", &P::DEBUGForcedOffer);
    // HidePopup also has an overload that takes a delay, so the cast is needed to name the one
    // without arguments.
    t.Method("HidePopup", static_cast<void (P::*)()>(&P::HidePopup));
}
