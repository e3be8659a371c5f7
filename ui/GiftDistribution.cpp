/*
 * Prepares the gift screen, starts its opening and cleans up after it. OnEnable resets the shared
 * widgets, builds a fresh box and either shows the claim button or opens the box by itself; Claim
 * puts a rewarded video before OpenGift. OpenGift starts the coroutine that hands over the item
 * and sets giftOpened_ at its end, and from then on Update takes a tap as the end of the screen.
 * Deactivating the object is the one way out, so OnDisable does the whole teardown.
 */
#include "ui/GiftDistribution.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/text/TextManager.h"
#include "game/behaviours/Follow3D.h"
#include "game/items/BrushItem.h"
#include "game/items/ModelItem.h"
#include "game/items/ModelItemWidget.h"
#include "game/items/ToolItem.h"
#include "game/items/ToolItemWidget.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/BrushItemWidget.h"
#include "ui/ScreenHelpers.h"

using screens::Show;

namespace {
// Kinds count from 1 so that 0 can mean no known kind; arrays ordered tool, brush, model are
// indexed with kind - 1.
constexpr int kTool = 1, kBrush = 2, kModel = 3;

bool Improved() {
    return StoreButtonDataManager::IsImprovedGift();
}
}  // namespace

// Records where each widget rests and how large it is before an opening moves or scales it.
// ResetWidgets and OpenGiftCR restore these values, so the screen can be enabled again and again.
void GiftDistribution::Awake() {
    ItemWidget* widgets[] = {toolItemWidget.Get(), brushItemWidget.Get(), modelItemWidget.Get()};
    for (int k = 0; k < 3; ++k) {
        ItemWidget* w = widgets[k];
        if (!w) continue;
        if (auto* rt = engine::ui::RectTransform::Of(w->GetGameObject()))
            defaults_[k].position = rt->GetAnchoredPosition();
        defaults_[k].scale = w->GetTransform()->GetLocalScale();
    }
    if (engine::ui::Button* b = claim.Get()) b->onClick.Add(this, [this] { Claim(); });
}

// Hides the widgets and restores their scale, since the last opening left one of them at its end
// scale. The position is restored later, by OpenGiftCR, for the chosen widget alone.
void GiftDistribution::ResetWidgets() {
    ItemWidget* widgets[] = {toolItemWidget.Get(), brushItemWidget.Get(), modelItemWidget.Get()};
    for (int k = 0; k < 3; ++k)
        if (ItemWidget* w = widgets[k]) {
            w->GetGameObject()->SetActive(false);
            w->GetTransform()->SetLocalScale(defaults_[k].scale);
        }
}

// Puts back whatever an earlier opening may have changed, since the same object serves many gifts.
void GiftDistribution::OnEnable() {
    if (engine::ui::Button* b = claim.Get()) b->GetGameObject()->SetActive(false);
    if (auto* canvas = GetGameObject()->GetComponent<engine::ui::Canvas>()) canvas->SetEnabled(true);
    if (engine::ui::CanvasGroup* g = giftGroup.Get()) g->SetAlpha(0.f);
    Show(endOfDistribution, false);
    Show(titleGroup, false);
    ResetWidgets();
    if (engine::ui::Text* title = giftTitle.Get(); title && toGive.Get()) {
        title->GetGameObject()->SetActive(false);
        if (translateGiftName) {
            const std::string key = toGive->GetShortName();
            auto* tm = Brae::Txt::TextManager::Instance();
            // A name without a translation becomes empty text, which OpenGiftCR reads as a sign
            // not to schedule the title.
            title->SetText(tm && tm->HasText(key, "global") ? Brae::Txt::TextManager::T(key, "global") : "");
        }
    }
    Show(openEffect, false);
    Show(tutorial, true);
    gift_ = CreateGift();
    giftOpened_ = false;
    // At the end of a game the player has to press the claim button; the other two types open by
    // themselves after 0.4 s.
    if (giftDistributionType == GiftDistributionType::EndOfGame) {
        if (engine::ui::Button* b = claim.Get()) b->GetGameObject()->SetActive(true);
    } else {
        Invoke("OpenGift", 0.4f);
    }
    GiftABTestInit();
}

// Builds the box under a new root placed in this object's scene. With no usable template the root
// stays empty but is still returned, because OpenGiftCR stops when there is no gift root.
engine::GameObject* GiftDistribution::CreateGift() {
    engine::GameObject* root = engine::GameObject::CreateInScene("GiftRoot", GetGameObject()->GetScene());
    std::vector<engine::GameObject*> templates;
    for (const auto& t : giftTemplates)
        if (t.Get()) templates.push_back(t.Get());
    if (!templates.empty()) {
        // The result is used as an index, so this relies on the upper bound being excluded: three
        // templates give 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(templates.size()));
        engine::GameObject* box =
            engine::Instantiate(templates[static_cast<size_t>(pick)], root->GetTransform());
        // The box and its first child get the same two names whichever template was picked.
        box->SetName(giftFirstChildName);
        if (box->GetTransform()->GetChildCount() > 0)
            box->GetTransform()->GetChild(0)->GetGameObject()->SetName(giftSecondChildName);
    }
    engine::Transform* t = root->GetTransform();
    t->SetPosition(giftSpawnPosition);
    t->SetEulerAngles(giftSpawnRotation);
    // In the improved look the box is drawn by the UI, so the root is kept at zero size instead of
    // being left out; the opening still needs it.
    t->SetLocalScale(Improved() ? engine::Vec3(0.f) : giftSpawnScale);
    auto* animator = root->GetComponent<engine::Animator>();
    if (!animator) animator = root->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = giftController;
    // Following needs both a positive distance and a locator; otherwise the box stays at its spawn
    // position. The main camera stands in when cam is unset.
    if (follow3DDistToCamera > 0.f && giftLocator.Get()) {
        engine::Camera* c = cam.Get() ? cam.Get() : engine::Camera::Main();
        auto* follow = root->AddComponent<Follow3D>();
        follow->toFollow = giftLocator;
        follow->follower = t;
        follow->followerCam = c;
        follow->distToCamera = follow3DDistToCamera;
    }
    return root;
}

// Lays out the improved look and does nothing when that switch is off. It runs on every enable, so
// sizes, scales and moved coordinates are set to fixed values rather than added to, and a second
// run gives the same layout.
void GiftDistribution::GiftABTestInit() {
    if (!Improved()) return;
    Show(NewGiftRoot, false);
    Show(NewGiftParticle, false);
    Show(shopBoxRoot, false);
    Show(BoxOpenParticle, false);
    Show(particle, true);
    if (engine::Animator* a = giftAni.Get()) a->SetEnabled(false);
    giftSpawnPosition = {0.f, 500.f, 0.f};
    if (engine::ui::Image* bg = bgImg.Get())
        if (auto* s = engine::Resources::Load<engine::Sprite>("giftBG")) bg->SetSprite(s);
    if (engine::ui::RectTransform* b = Btnimg.Get()) b->SetSizeDelta({700.f, 220.f});
    if (engine::ui::Text* t = Text.Get()) {
        // Only x is replaced; y and z keep the values they have in the scene.
        engine::Vec3 p = t->GetTransform()->GetLocalPosition();
        t->GetTransform()->SetLocalPosition({100.f, p.y, p.z});
        t->SetFontSize(110);
    }
    if (engine::ui::RectTransform* v = VideImg.Get()) {
        engine::Transform* t = v->GetTransform();
        t->SetLocalScale(engine::Vec3(1.5f));
        const engine::Vec3 p = t->GetLocalPosition();
        t->SetLocalPosition({-220.f, p.y, p.z});
    }
    // The box root was switched off above and comes back on here, as does its animator, so both
    // end the call active whatever state they were in.
    Show(shopBoxRoot, true);
    if (engine::Animator* a = giftAni.Get()) a->SetEnabled(true);
    Show(oldShine, false);
    Show(toolShine, false);
    Show(giftShaDow, false);
    if (engine::ui::RectTransform* r = ThanksRoot.Get()) {
        const engine::Vec3 p = r->GetTransform()->GetLocalPosition();
        r->GetTransform()->SetLocalPosition({p.x, -160.f, p.z});
    }
    if (engine::ui::Text* t = ThanksText.Get()) {
        t->SetFontSize(65);
        t->SetColor({1.f, 1.f, 1.f, 150.f / 255.f});
    }
}

// Plays the rewarded video and opens the gift on success. A missing handler or a failed video logs
// the reason and deactivates the screen, which runs OnDisable and so tells the caller through
// OnDisabled.
void GiftDistribution::Claim() {
    AdHandler* ads = AdHandler::Instance();
    // The callbacks may arrive after this object is gone, so they hold a Ref and check it instead
    // of capturing this.
    engine::Ref<GiftDistribution> self(this);
    auto fail = [self](const std::string& why) {
        engine::Log::Error("Gift box video failed: {}", why);
        if (GiftDistribution* s = self.Get()) s->GetGameObject()->SetActive(false);
    };
    if (!ads) {
        fail("no advert handler");
        return;
    }
    ads->PlayRewardedAd(
        "claimreward",
        [self] {
            if (GiftDistribution* s = self.Get()) s->OpenGift();
        },
        [fail](const std::string* reason) { fail(reason ? *reason : std::string("no reason")); });
}

// Reached from the video's success callback or from the timer set in OnEnable. Stopping the
// running coroutines first keeps two openings from animating the same widget.
void GiftDistribution::OpenGift() {
    if (engine::ui::Button* b = claim.Get()) b->GetGameObject()->SetActive(false);
    StopAllCoroutines();
    StartCoroutine(OpenGiftCR());
}

void GiftDistribution::Update() {
    if (!giftOpened_ || !engine::Input::GetMouseButtonUp(0)) return;
    // Cleared before the event is raised, so one tap is not reported twice.
    giftOpened_ = false;
    if (OnTakeGift.HasSubscribers()) OnTakeGift.Invoke();
    GetGameObject()->SetActive(false);
}

// Cancels the pending timers, coroutines and tweens before the box is destroyed, so none of them
// acts on a closed screen. OnDisabled comes last, when the state is already cleared and the caller
// may set up another gift.
void GiftDistribution::OnDisable() {
    CancelInvoke();
    StopAllCoroutines();
    // Reaches the tweens targeted at this object, such as the group's fade and the delayed hint.
    engine::Tweens::Kill(GetGameObject());
    Show(openEffect, false);
    if (engine::GameObject* g = gift_.Get()) engine::Destroy(g);
    gift_ = nullptr;
    giftOpened_ = false;
    if (OnDisabled) OnDisabled();
}

void GiftDistribution::ShowTitleInvoke() {
    if (engine::ui::Text* t = giftTitle.Get()) t->GetGameObject()->SetActive(true);
}

// A null item fails all three casts and gives 0, like an item of another type.
int GiftDistribution::KindOf(const ScriptableItem* item) const {
    if (dynamic_cast<const ToolItem*>(item)) return kTool;
    if (dynamic_cast<const BrushItem*>(item)) return kBrush;
    if (dynamic_cast<const ModelItem*>(item)) return kModel;
    return 0;
}

ItemWidget* GiftDistribution::WidgetOf(int kind) const {
    switch (kind) {
        case kTool:
            return toolItemWidget.Get();
        case kBrush:
            return brushItemWidget.Get();
        case kModel:
            return modelItemWidget.Get();
        default:
            return nullptr;
    }
}

// Swaps the particle and the older texts for the improved result view. All three kind texts are
// hidden before one is shown, so none remains from an earlier gift.
void GiftDistribution::ShowNewGiftRoot(int kind) {
    Show(particle, false);
    Show(endOfDistribution, false);
    Show(NewGiftRoot, true);
    Show(NewGiftParticle, true);
    Show(titleGroup, false);
    Show(toolText, false);
    Show(brushText, false);
    Show(itemText, false);
    engine::Ref<engine::GameObject> hint = newEndDistribution;
    // The hint follows 3 s later. Targeting the call at this object lets OnDisable cancel it if
    // the player closes the screen first.
    engine::Tweens::DelayedCall(3.f, [hint] { Show(hint, true); }).SetTarget(GetGameObject());
    // Anything that is neither tool nor brush gets the item text; kind 3 ends up there.
    Show(kind == kTool ? toolText : kind == kBrush ? brushText : itemText, true);
}

ENGINE_ENUM(GiftDistributionType, "GiftDistributionType", {"EndOfGame", 0}, {"DailyReward", 1},
            {"MiniGame", 2});
