/*
 * Declares the step's settings, its entry points for the surrounding game flow and its run-time
 * state. The public fields hold timings, poses and scene references, and the private ones follow
 * the current box, phase and drag. Phase and phaseProgression together feed the overall progress
 * and the score. The box, the launcher and the parent of the launched items are held by reference,
 * so they are tested before use, while the strip's items are owned here.
 */
#pragma once
// The gift-wrap step: the player picks a box, slides it up to the piece, fills it by holding the launcher,
// and closes it with a tap; the lid and bow close and anything blocking the lid is pushed out.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "game/behaviours/LocalTransform.h"
#include "game/flow/Step.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine
class ImageItem;
class ItemsFiller;
class ItemWidget;
class TapLauncher;

class WrapStep : public Game::Step {
public:
    // The values are used in arithmetic: GetProgression adds them to the phase progress and
    // divides by 3, so the order and the numbers matter.
    enum class Phase { SlideGift = 0, FillGift = 1, CloseGift = 2, Finished = 3 };
    // One hint for one phase. Several entries may share a phase, and each then runs on its own
    // delay.
    struct PhaseTutorial {
        Phase phase = Phase::SlideGift;
        engine::Ref<engine::GameObject> tutorial;
        float delay = 0.f;
        // Seconds the hint stays visible; zero or less keeps it on.
        float duration = 0.f;
    };

    // These events are static, so a subscriber hears about every WrapStep.
    static inline engine::Event<> OnSlide;
    static inline engine::Event<> OnWrap;
    static inline engine::Event<> OnSelected;

    std::vector<PhaseTutorial> tutorials;
    engine::Ref<TapLauncher> launcher;
    float giftAppearDelay = 0.25f;
    engine::Vec3 giftAppearOffset{2, 0, 0};
    float giftAppearDuration = 0.5f;
    engine::Ease giftAppearEase = engine::Ease::OutBack;
    engine::Ref<engine::GameObject> giftCollider;
    engine::Ref<engine::GameObject> giftClosedCollider;
    // Volume whose bounds PushAllBlocking searches for items in the way.
    engine::Ref<engine::BoxCollider> giftClosed;
    bool useFillPhaseCamera = false;
    LocalTransform fillPhaseCamera;
    float fillPhaseCameraFov = 73.6f;
    float fillPhaseCameraBlendDuration = 0.25f;
    bool unpurchaseSelectedGift = true;
    bool destroyLaunchesAtEndOfStep = false;
    engine::Vec3 launcherAppearOffset{0, -2, 0};
    float launcherAppearDelay = 0.f;
    float launcherAppearDuration = 0.35f;
    engine::Ease launcherAppearEase = engine::Ease::OutBack;
    std::vector<engine::Ref<engine::GameObject>> boxTemplates;
    bool disableBoxesReceiveShadow = true;
    std::string boxTextureSlot = "_MainTex";
    engine::Ref<ItemsFiller> boxesFiller;
    float slideSpeed = 0.1f;
    // Looked up by exact name among the descendants of the box, as is bowName.
    std::string boxLidName = "bone_lid";
    LocalTransform boxStart, boxEnd;
    engine::Ref<engine::GameObject> lidReplacement;
    std::string bowName = "Bow_B";
    LocalTransform bowFinalPosition;
    float bowAppearDuration = 0.5f;
    engine::Ease bowAppearEase = engine::Ease::OutBack;
    // With the default duration the bow is complete after 1.25 seconds, before the lid's 1.5.
    float bowAppearDelay = 0.75f;
    float pushAllExplosionForce = 10.f;
    float pushAllExplosionRadius = 5.f;
    float pushAllExplosionVerticalModifier = 0.65f;
    float pushAllMinMoveSpeed = 10.f, pushAllMaxMoveSpeed = 20.f;
    float closeLidDuration = 1.5f;
    std::string openGiftAnim = "Open";
    std::string closeGiftAnim = "Close";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    std::string GetLocation() override { return "NoPlayAd"; }
    float GetProgression() override;
    int GetScore() override;
    void DisableUI() override;
    void Complete() override;
    // The step waits for the player to move on; FinishInvoke brings up the button for it.
    bool GoesAutomaticallyToNextStep() override { return false; }
    void AllStepsFinished() override;
    void Reset() override;

    void ShuffleBoxes();
    void DisableSlideTutorialInvoke();
    void PushAllBlocking();
    void FinishInvoke();
    void OnGiftWrapSelected(bool userAction, bool fromDrag, ItemWidget* widget);

    Phase GetPhase() const { return phase; }
    float GetPhaseProgression() const { return phaseProgression; }
    engine::GameObject* GetBox() const;
    engine::GameObject* GetLaunchedParent() const { return launchedParent.Get(); }
    int GetDefaultLauncherAmmos() const { return defaultLauncherAmmos; }

private:
    void FillBoxesUI();
    void CreateBox(int index);
    void ActivateTutorial(Phase p);
    void HideAllTutorials();
    void InitLauncher();
    void SetSelectionUIVisible(bool visible);
    void UpdateSlide();
    void StartFilling();

    Phase phase = Phase::SlideGift;
    // Animator of the box. It stays null when the design has none, even though boxObject is set.
    engine::Ref<engine::Animator> box;
    engine::Ref<engine::GameObject> boxObject;
    engine::Ref<engine::GameObject> boxLid, boxBow;
    engine::Vec2 lastMousePosition{0, 0};
    // Progress within the current phase, from 0 to 1.
    float phaseProgression = 0.f;
    // True when the latest press began off the UI with a box present; cleared when filling starts
    // and when it ends.
    bool validDrag = false;
    bool initialized = false;
    bool closing = false;
    bool selectionShown = true;
    int defaultLauncherAmmos = 0;
    // Created anew by each Reset that has a root, and shared with the launcher.
    engine::Ref<engine::GameObject> launchedParent;
    engine::Vec3 defaultLauncherPosition{0, 0, 0};
    engine::Quat defaultLauncherRotation{1, 0, 0, 0};
    bool cameraMoved = false;
    engine::Vec3 defaultCameraPosition{0, 0, 0};
    engine::Quat defaultCameraRotation{1, 0, 0, 0};
    float defaultCameraFov = 60.f;
    // Owns the strip's items, in the order of boxTemplates and not in the sorted order shown.
    std::vector<std::unique_ptr<ImageItem>> boxItems;
};
