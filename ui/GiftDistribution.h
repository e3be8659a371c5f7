/*
 * Declares the screen's scene references, its tuning values and the state of one gift. The caller
 * sets the type, the item and the callbacks, then activates the object; the rest follows from
 * OnEnable. gift_ and giftOpened_ last from one enable to the next disable, while defaults_ is
 * filled once in Awake and kept. Two looks share the class: the older one animates a 3D box, the
 * improved one uses the UI references further down.
 */
#pragma once
// The full-screen gift box that hands one catalogue item (a tool, a brush or a model) to the player:
// the box shows, opens, the item's widget grows out of it and a tap closes the screen. Opening the box
// unlocks and purchases the item for good, before any animation, so closing early never loses it.

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"

namespace engine {
class Animator;
class AnimatorController;
class Camera;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class ScriptableItem;
class ItemWidget;
class ToolItemWidget;
class BrushItemWidget;
class ModelItemWidget;

// The numbers are repeated in the ENGINE_ENUM registration, so both lists must change together.
enum class GiftDistributionType { EndOfGame = 0, DailyReward = 1, MiniGame = 2 };

class GiftDistribution : public engine::Component {
public:
    // Static, so shared by all instances: a listener hears of every gift screen and has to
    // unsubscribe by itself.
    static inline engine::Event<> OnOpenGift;
    static inline engine::Event<> OnTakeGift;

    // Set by the caller before enabling the object.
    GiftDistributionType giftDistributionType = GiftDistributionType::EndOfGame;
    // With no item set, the opening ends before anything is unlocked or any callback runs.
    engine::Ref<ScriptableItem> toGive;
    // Runs during the opening, right after the hand-over, not when the player taps to close.
    std::function<void()> OnGiftClaimed;
    // Runs at the end of each OnDisable, whether the gift was taken, the video failed or the
    // object was switched off from outside.
    std::function<void()> OnDisabled;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::ui::Button> claim;
    engine::Ref<ToolItemWidget> toolItemWidget;
    engine::Ref<BrushItemWidget> brushItemWidget;
    engine::Ref<ModelItemWidget> modelItemWidget;
    engine::Ref<engine::ui::CanvasGroup> giftGroup;
    float giftGroupFadeDuration = 0.25f;
    // Anchored position the widget flies to in the older look; the improved look places it under
    // ItemRoot instead.
    engine::Vec2 widgetAnimPosition{0.f, 0.f};
    engine::Vec3 toolItemWidgetAnimScale{1.f, 1.f, 1.f};
    engine::Vec3 brushItemWidgetAnimScale{1.f, 1.f, 1.f};
    engine::Vec3 modelItemWidgetAnimScale{1.f, 1.f, 1.f};
    engine::Ref<engine::GameObject> endOfDistribution;
    // Seconds between the title and the closing hint in the older look. Taps are ignored during
    // this wait.
    float endOfDistributionWait = 1.f;
    // Applies to the widget's move, not to its scaling.
    engine::Ease widgetAnimEase = engine::Ease::OutBounce;
    float widgetAnimDuration = 0.5f;
    // Used three times: as the delay of the group's fade, as the wait before the widget appears in
    // the older look, and as the wait after it starts growing in the improved one.
    float widgetAnimDelay = 0.25f;
    engine::Ref<engine::GameObject> titleGroup;
    engine::Ref<engine::GameObject> toolTitle;
    engine::Ref<engine::GameObject> brushTitle;
    engine::Ref<engine::GameObject> modelItemTitle;
    engine::Ref<engine::ui::Text> giftTitle;
    bool translateGiftName = false;
    // Counted from the start of the opening by its own timer, independent of the coroutine's
    // waits.
    float showTitleDelay = 1.5f;
    engine::Ref<engine::GameObject> openEffect;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::AnimatorController> giftController;
    std::string giftFirstChildName = "Gift";
    std::string giftSecondChildName = "Lid";
    std::string giftOpenState = "Open";
    float giftOpenBlendDuration = 0.1f;
    std::vector<engine::Ref<engine::GameObject>> giftTemplates;
    engine::Vec3 giftSpawnPosition{0.f, 0.f, 0.f};
    engine::Vec3 giftSpawnRotation{0.f, 0.f, 0.f};
    engine::Vec3 giftSpawnScale{1.f, 1.f, 1.f};
    // Zero or less switches following off.
    float follow3DDistToCamera = 0.01f;
    engine::Ref<engine::ui::RectTransform> giftLocator;
    engine::Vec3 titleScalePunch{0.5f, 0.5f, 0.5f};
    float titleScalePunchDelay = 0.1f;
    float titleScalePunchDuration = 0.5f;
    int titleScalePunchVibrato = 5;
    float titleScalePunchElasticity = 0.5f;
    // The look drawn in the UI.
    engine::Ref<engine::ui::Image> bgImg;
    engine::Ref<engine::ui::RectTransform> Btnimg;
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::ui::RectTransform> VideImg;
    engine::Ref<engine::ui::RectTransform> ThanksRoot;
    engine::Ref<engine::ui::Text> ThanksText;
    engine::Ref<engine::GameObject> shopBoxRoot;
    engine::Ref<engine::GameObject> BoxOpenParticle;
    engine::Ref<engine::GameObject> oldShine;
    engine::Ref<engine::GameObject> toolShine;
    engine::Ref<engine::GameObject> giftShaDow;
    engine::Ref<engine::Animator> giftAni;
    engine::Ref<engine::GameObject> particle;
    engine::Ref<engine::GameObject> NewGiftRoot;
    engine::Ref<engine::GameObject> toolText;
    engine::Ref<engine::GameObject> brushText;
    engine::Ref<engine::GameObject> itemText;
    engine::Ref<engine::Transform> ItemRoot;
    engine::Ref<engine::GameObject> NewGiftParticle;
    engine::Ref<engine::GameObject> newEndDistribution;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void Claim();
    void OpenGift();
    void ShowTitleInvoke();
    void ShowNewGiftRoot(int kind);
    // True from the end of the opening sequence until the closing tap or a disable, not from the
    // moment the lid moves.
    bool IsGiftOpened() const { return giftOpened_; }
    // Null while the screen is disabled, because the box lives for one enable only.
    engine::GameObject* GetGiftRoot() const { return gift_.Get(); }

private:
    // A widget's resting place and scale, as found in Awake.
    struct WidgetDefaults {
        engine::Vec2 position{0.f, 0.f};
        engine::Vec3 scale{1.f, 1.f, 1.f};
    };
    engine::GameObject* CreateGift();
    void GiftABTestInit();
    void ResetWidgets();
    // The kind's widget (0 when the item is none of the three kinds) and its end scale.
    int KindOf(const ScriptableItem* item) const;
    ItemWidget* WidgetOf(int kind) const;
    // Runs the whole opening and awaits the two coroutines below in turn.
    engine::Coroutine OpenGiftCR();
    engine::Coroutine GrowWidget(ItemWidget* widget, int kind);
    engine::Coroutine ShowTitle(int kind);

    engine::Ref<engine::GameObject> gift_;
    bool giftOpened_ = false;
    // Indexed by kind - 1: tool 0, brush 1, model 2.
    WidgetDefaults defaults_[3];
};
