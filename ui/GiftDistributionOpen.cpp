// The gift box's opening: the hand-over, the box's animation, the widget growing out and the title.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/items/ItemWidget.h"
#include "game/items/ModelItemWidget.h"
#include "game/items/ToolItemWidget.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/BrushItemWidget.h"
#include "ui/GiftDistribution.h"

// Hands over the item, then plays the opening step by step. With the default times the older look
// shows the widget at about 0.25 s, the title at 0.35 s and the closing hint at 1.35 s, and only
// then accepts the closing tap.
engine::Coroutine GiftDistribution::OpenGiftCR() {
    ScriptableItem* item = toGive.Get();
    // A disabled screen has no gift root and a caller may have set no item; either way nothing is
    // handed over.
    if (!gift_.Get() || !item) co_return;
    // A timer rather than a wait, so the name's delay does not hold up the steps below. OnDisable
    // cancels it.
    if (engine::ui::Text* t = giftTitle.Get(); t && !t->GetText().empty())
        Invoke("ShowTitleInvoke", showTitleDelay);
    // The hand-over comes first, so closing the screen early never loses the item.
    const std::string id = item->GetShortName();
    if (UnlockManager* um = UnlockManager::Instance()) {
        um->UnlockNow(id, true, false, true);
        um->PurchaseNow(id, true, false);
    }
    // Both notifications follow the unlock and purchase calls, and the caller's own callback comes
    // before the shared event.
    if (OnGiftClaimed) OnGiftClaimed();
    if (OnOpenGift.HasSubscribers()) OnOpenGift.Invoke();
    const bool improved = StoreButtonDataManager::IsImprovedGift();
    if (improved)
        if (engine::Animator* a = giftAni.Get()) a->SetTrigger("open");
    const int kind = KindOf(item);
    ItemWidget* widget = WidgetOf(kind);
    // Null either for an item of another type, where kind is 0, or for a known kind whose widget
    // reference is unset. Past this check kind is 1 to 3, which makes kind - 1 a valid index.
    if (!widget) {
        engine::Log::Error("toGive is an unknown type: {} {} in: {}", item->GetName(), typeid(*item).name(),
                           GetGameObject()->GetName());
        co_return;
    }
    widget->SetItem(item);
    widget->Init();
    // The previous opening may have left the widget at its end position, so it goes back to its
    // recorded start. For a brush, kind 2, that is defaults_[1].
    if (auto* rt = engine::ui::RectTransform::Of(widget->GetGameObject()))
        rt->SetAnchoredPosition(defaults_[kind - 1].position);
    if (engine::GameObject* t = tutorial.Get()) t->SetActive(false);
    // CreateGift assigns giftController, which may be unset; without a controller there is no
    // state to fade to.
    if (auto* a = gift_->GetComponent<engine::Animator>(); a && a->runtimeAnimatorController.Get())
        a->CrossFadeInFixedTime(giftOpenState, giftOpenBlendDuration);
    if (!improved)
        if (engine::GameObject* e = openEffect.Get()) e->SetActive(true);
    // Starts after the same delay as the older look's widget, so both appear together. The target
    // is this object instead of the group, which lets OnDisable stop the fade.
    if (engine::ui::CanvasGroup* g = giftGroup.Get())
        engine::ui::DOFade(g, 1.f, giftGroupFadeDuration)
            .SetDelay(widgetAnimDelay)
            .SetTarget(GetGameObject());
    // These return once their tweens have started, not when they have finished, so the title can
    // appear while the widget is still growing.
    co_await GrowWidget(widget, kind);
    co_await ShowTitle(kind);
    // The improved look skips this wait, since ShowNewGiftRoot has already scheduled its own hint.
    if (!improved && endOfDistribution.Get()) {
        co_await engine::WaitForSeconds(endOfDistributionWait);
        endOfDistribution->SetActive(true);
    }
    // From here on Update treats a released tap as taking the gift. Setting it any earlier would
    // let a tap cut the sequence short.
    giftOpened_ = true;
}

// Activates the widget and scales it from its resting size to the end size of its kind. The
// improved look moves it under ItemRoot and scales it there; the older look also slides it to
// widgetAnimPosition. The kind must be 1 to 3.
engine::Coroutine GiftDistribution::GrowWidget(ItemWidget* widget, int kind) {
    const engine::Vec3 scales[] = {toolItemWidgetAnimScale, brushItemWidgetAnimScale,
                                   modelItemWidgetAnimScale};
    const engine::Vec3 endScale = scales[kind - 1];
    // The widget can be destroyed during a wait, so it is held by Ref and checked again after each
    // one that precedes its use.
    engine::Ref<ItemWidget> w(widget);
    if (StoreButtonDataManager::IsImprovedGift()) {
        co_await engine::WaitForSeconds(0.5f);
        if (!w.Get()) co_return;
        w->GetGameObject()->SetActive(true);
        if (engine::Transform* root = ItemRoot.Get()) {
            // Passing false keeps the local values instead of the world placement, so the widget
            // takes on the new parent's frame; its local position is then set explicitly.
            w->GetTransform()->SetParent(root, false);
            w->GetTransform()->SetLocalPosition(engine::Vec3(1.f));
        }
        engine::DOScale(w->GetTransform(), endScale, widgetAnimDuration);
        // Gives the growth a head start before the result view. With the defaults that view comes
        // 0.5 + 0.25 + 0.1 = 0.85 s into the opening.
        co_await engine::WaitForSeconds(widgetAnimDelay);
        co_return;
    }
    co_await engine::WaitForSeconds(widgetAnimDelay);
    if (!w.Get()) co_return;
    w->GetGameObject()->SetActive(true);
    if (auto* rt = engine::ui::RectTransform::Of(w->GetGameObject()))
        engine::ui::DOAnchorPos(rt, widgetAnimPosition, widgetAnimDuration).SetEase(widgetAnimEase);
    // Runs alongside the move and for the same time, but without widgetAnimEase.
    engine::DOScale(w->GetTransform(), endScale, widgetAnimDuration);
}

// Shows the heading for the item's kind after a short delay: the result view in the improved look,
// the punched title group in the older one. If the root object of the current look is unset, it
// returns at once without the delay.
engine::Coroutine GiftDistribution::ShowTitle(int kind) {
    if (StoreButtonDataManager::IsImprovedGift()) {
        if (!NewGiftRoot.Get()) co_return;
        co_await engine::WaitForSeconds(titleScalePunchDelay);
        ShowNewGiftRoot(kind);
        co_return;
    }
    engine::GameObject* group = titleGroup.Get();
    if (!group) co_return;
    co_await engine::WaitForSeconds(titleScalePunchDelay);
    group->SetActive(true);
    // A punch swings the scale out and lets it settle back where it began, so the group keeps its
    // size.
    engine::DOPunchScale(group->GetTransform(), titleScalePunch, titleScalePunchDuration,
                         titleScalePunchVibrato, titleScalePunchElasticity);
    const engine::Ref<engine::GameObject>* titles[] = {&toolTitle, &brushTitle, &modelItemTitle};
    // Sets all three titles, not just the matching one, so the title of an earlier gift is
    // switched off. Kind 3 leaves only index 2 active.
    for (int k = 0; k < 3; ++k)
        if (engine::GameObject* t = titles[k]->Get()) t->SetActive(k == kind - 1);
}

// The names are what scene data and by-name calls refer to, so renaming a member must leave its
// string alone or change every user of it. The gift type, the item and the callbacks are not
// registered, because the caller sets them in code.
ENGINE_TYPE(GiftDistribution, "Game.GiftDistribution", engine::Component) {
    using G = GiftDistribution;
    t.Field("cam", &G::cam);
    t.Field("claim", &G::claim);
    t.Field("toolItemWidget", &G::toolItemWidget);
    t.Field("brushItemWidget", &G::brushItemWidget);
    t.Field("modelItemWidget", &G::modelItemWidget);
    t.Field("giftGroup", &G::giftGroup);
    t.Field("giftGroupFadeDuration", &G::giftGroupFadeDuration);
    t.Field("widgetAnimPosition", &G::widgetAnimPosition);
    t.Field("toolItemWidgetAnimScale", &G::toolItemWidgetAnimScale);
    t.Field("brushItemWidgetAnimScale", &G::brushItemWidgetAnimScale);
    t.Field("modelItemWidgetAnimScale", &G::modelItemWidgetAnimScale);
    t.Field("endOfDistribution", &G::endOfDistribution);
    t.Field("endOfDistributionWait", &G::endOfDistributionWait);
    t.Field("widgetAnimEase", &G::widgetAnimEase);
    t.Field("widgetAnimDuration", &G::widgetAnimDuration);
    t.Field("widgetAnimDelay", &G::widgetAnimDelay);
    t.Field("titleGroup", &G::titleGroup);
    t.Field("toolTitle", &G::toolTitle);
    t.Field("brushTitle", &G::brushTitle);
    t.Field("modelItemTitle", &G::modelItemTitle);
    t.Field("giftTitle", &G::giftTitle);
    t.Field("translateGiftName", &G::translateGiftName);
    t.Field("showTitleDelay", &G::showTitleDelay);
    t.Field("openEffect", &G::openEffect);
    t.Field("tutorial", &G::tutorial);
    t.Field("giftController", &G::giftController);
    t.Field("giftFirstChildName", &G::giftFirstChildName);
    t.Field("giftSecondChildName", &G::giftSecondChildName);
    t.Field("giftOpenState", &G::giftOpenState);
    t.Field("giftOpenBlendDuration", &G::giftOpenBlendDuration);
    t.Field("giftTemplates", &G::giftTemplates);
    t.Field("giftSpawnPosition", &G::giftSpawnPosition);
    t.Field("giftSpawnRotation", &G::giftSpawnRotation);
    t.Field("giftSpawnScale", &G::giftSpawnScale);
    t.Field("follow3DDistToCamera", &G::follow3DDistToCamera);
    t.Field("giftLocator", &G::giftLocator);
    t.Field("titleScalePunch", &G::titleScalePunch);
    t.Field("titleScalePunchDelay", &G::titleScalePunchDelay);
    t.Field("titleScalePunchDuration", &G::titleScalePunchDuration);
    t.Field("titleScalePunchVibrato", &G::titleScalePunchVibrato);
    t.Field("titleScalePunchElasticity", &G::titleScalePunchElasticity);
    t.Field("bgImg", &G::bgImg);
    t.Field("Btnimg", &G::Btnimg);
    t.Field("Text", &G::Text);
    t.Field("VideImg", &G::VideImg);
    t.Field("ThanksRoot", &G::ThanksRoot);
    t.Field("ThanksText", &G::ThanksText);
    t.Field("shopBoxRoot", &G::shopBoxRoot);
    t.Field("BoxOpenParticle", &G::BoxOpenParticle);
    t.Field("oldShine", &G::oldShine);
    t.Field("toolShine", &G::toolShine);
    t.Field("giftShaDow", &G::giftShaDow);
    t.Field("giftAni", &G::giftAni);
    t.Field("particle", &G::particle);
    t.Field("NewGiftRoot", &G::NewGiftRoot);
    t.Field("toolText", &G::toolText);
    t.Field("brushText", &G::brushText);
    t.Field("itemText", &G::itemText);
    t.Field("ItemRoot", &G::ItemRoot);
    t.Field("NewGiftParticle", &G::NewGiftParticle);
    t.Field("newEndDistribution", &G::newEndDistribution);
    // Both methods are started through Invoke with these exact strings, in OnEnable and
    // OpenGiftCR.
    t.Method("OpenGift", &G::OpenGift);
    t.Method("ShowTitleInvoke", &G::ShowTitleInvoke);
}
