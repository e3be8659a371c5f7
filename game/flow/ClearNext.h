/*
 * Declares the state behind a step's two buttons: the objects to show, the look and placement the
 * next one takes, and the values it starts from. The public fields are settings with built-in
 * defaults, while the private ones pair remembered defaults with flags for what has already been
 * applied. The two queries hand out those flags without changing them. The static members belong
 * to the class, so instances share one override and one pair of events.
 */
#pragma once
// The Clear (start the step over) and Next (move on) buttons a step shows while it is played.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"

namespace engine {
class Sprite;
namespace ui {
class Graphic;
class Image;
}  // namespace ui
}  // namespace engine

class SimpleUIAnimator;

namespace Game {

class Step;

class ClearAndNextUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> clear;
    engine::Ref<engine::GameObject> next;
    bool overrideNext = false;
    engine::Ref<engine::ui::Graphic> nextImage;
    engine::Ref<engine::ui::Image> nextBgImage;
    engine::Ref<engine::Sprite> nextBgImageCompleted;
    engine::Color nextCompletedColor{0, 1, 0, 1};
    bool moveNext = true;
    engine::Vec2 moveNextAnchorMin{0, 0};
    engine::Vec2 moveNextAnchorMax{0, 0};
    engine::Vec2 moveNextAnchoredPosition{0, 0};
    float moveNextDuration = 0.5f;
    float moveNextDelay = 0.f;
    engine::Ease moveNextEase = engine::Ease::OutBack;
    float minProgression = 0.1f;
    float minAnimateNextProgression = 0.8f;
    // One value for the whole class, unlike minAnimateNextProgression, which each instance holds
    // for itself.
    static inline float MinAnimateNextProgressionOverride = 0.f;  // remote "minnext"
    static inline engine::Event<ClearAndNextUI*> OnGlobalShow;
    static inline engine::Event<> OnMovedNext;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void RefreshUI(bool force);
    void MoveNext();
    void RestoreNext();
    void OnlyShowNext();
    // Button actions.
    void ClearClicked();
    void NextClicked();

    bool IsNextMoved() const { return nextMoved; }
    bool IsNextCompletedLook() const { return nextCompletedLook; }
    Step* GetStep() const;

private:
    // Starts at -1, below both default progression thresholds (0.1 and 0.8).
    float lastProgression = -1.f;
    engine::Vec3 nextDefaultPosition{0, 0, 0};
    engine::Vec2 nextDefaultAnchorMin{0.5f, 0.5f};
    engine::Vec2 nextDefaultAnchorMax{0.5f, 0.5f};
    engine::Ref<SimpleUIAnimator> nextSimpleUIAnimator;
    engine::Vec3 clearDefaultScale{1, 1, 1};
    engine::Color defaultNextImageColor{1, 1, 1, 1};
    engine::Ref<engine::Sprite> defaultNextBgImageSprite;
    // Moved and completed look are separate flags, so one can be set without the other.
    bool nextMoved = false;
    bool nextCompletedLook = false;
    bool nextTweening = false;
    engine::Ref<Step> step;
    engine::EventToken resetToken = 0;
};

}  // namespace Game
