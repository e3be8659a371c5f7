#pragma once
// The last step of a sculpting level: the finished piece is shown with a chain of effects. From a remote
// level on the player may squish it (it slowly springs back) before pressing Next; otherwise the step moves
// on after a delay or a tap. It also ends a returning customer's repair visit.

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "game/flow/Step.h"
#include "game/stage/SnapsMeshMover.h"

class DeformableBrush;
class DeformableMesh;

namespace Game {

class ShowStep : public Step {
public:
    struct CompletionEffect {
        float delay = 0.f;
        engine::Ref<engine::GameObject> effect;
    };

    std::vector<CompletionEffect> completionEffects;
    float completionEffectsDuration = 3.f;
    float autoNextDelay = 2.f;
    engine::Ref<DeformableBrush> deformableBrush;
    engine::Ref<engine::GameObject> deformInformation;
    engine::Ref<engine::GameObject> tapToContinue;
    float deformInformationDelay = 0.75f, deformInformationDuration = 4.f;
    engine::Ref<engine::GameObject> clearAndNext;
    engine::Ref<engine::GameObject> deformTutorial;
    float deformTutorialDelay = 1.f, deformTutorialDuration = 2.5f;
    float deformableMeshBackgroundRebuild = 0.005f;
    std::vector<std::string> additionalDeformTags;
    bool canDeform = true;
    engine::Ref<engine::GameObject> day_btn, night_btn;
    // Screen effects that make the glow show glow; on only while the room light is off.
    engine::Ref<engine::Component> glowPostEffect, postProcessVolume, postProcessLayer;

    static inline int DeformMinLevel = 4;
    static inline bool AutoNext = true;
    // The special-offer popup: true means it takes over and calls FinishUp later.
    static inline std::function<bool(ShowStep*)> OnSpecialOffer;
    // Whether the rate-us prompt is on screen; the progress is held meanwhile.
    static inline std::function<bool()> RateUsShowing;
    static inline engine::Event<> OnEffect;
    static inline engine::Event<> OnShow;

    ShowStep();
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    void OnDisable() override;
    void FixedUpdate() override;
    float GetProgression() override;
    int GetScore() override { return -1; }
    std::string GetLocation() override { return "NoPlayAd"; }
    bool GoesAutomaticallyToNextStep() override;
    void Complete() override;
    void Reset() override;
    void DisableUI() override;
    bool CanShowEndEmoji() override { return false; }

    void WantToFinishUp();
    void FinishUp();
    void EndSculpture();
    void SetProgress(float p) { m_targetProgression = p; }
    void ChangeLight(int mode);
    bool isDeformEnabled();
    bool IsGlowView() const { return glowView; }
    const std::vector<engine::Ref<DeformableMesh>>& GetDeformableMeshes() const { return deformableMeshes; }

    // Delayed calls by name.
    void GoToNextStep();
    void EnableDeformUIInvoke();
    void DisableDeformTutorialInvoke();
    void EnableDeformInformationInvoke();
    void DisableDeformInformationInvoke();

private:
    DeformableMesh* AddSquishable(engine::GameObject* go);
    void SetUpSquish();
    void OnPieceDeformed(float amount);
    void HideCompletionEffects();
    engine::Coroutine CompletionEffects();
    engine::Coroutine CompletionSequence();
    engine::Coroutine AnnounceShow();

    float progression = 0.f;
    float m_targetProgression = 0.f;
    bool squishOn = false;
    bool glowView = false;
    std::vector<engine::Ref<DeformableMesh>> deformableMeshes;
    std::vector<SnapsMeshMover::Capture> captures;
    engine::EventToken pieceToken = 0;
};

}  // namespace Game
