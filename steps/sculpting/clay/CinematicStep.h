/*
 * Declares a step that passes through up to three phases: choosing a dough, driving a timeline and
 * reshaping the piece. The public fields hold scene references and tuning values, the static ones
 * are shared by all instances, and the private ones carry the state of the current run. Progress
 * and score both come from one outline match, which is refreshed when a drag is released.
 */
#pragma once
// The dough step: a swipe-driven timeline kneads the raw dough into the customer's piece, optionally after
// a dough colour is chosen and followed by a mini-game in which the knocked-out piece is pushed back until
// its outline matches the shape it should have.

#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "game/flow/Step.h"
#include "game/stage/CameraSettings.h"
#include "game/stage/SnapsMeshMover.h"

class DeformableBrush;
class DeformableMesh;
class ItemWidget;
class PlayableDirectorSwipeControl;
class SculptableMesh;

namespace engine {
class Camera;
class MeshFilter;
}  // namespace engine

namespace Game {
class DoughsUI;
}

class CinematicStep : public Game::Step {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<Game::DoughsUI> doughsUI;
    int minNumDoughs = 3, maxNumDoughs = 3;
    bool autoPurchaseDefaultDough = true;
    engine::Ref<PlayableDirectorSwipeControl> swipeControl;
    engine::Ref<engine::GameObject> cinematicRoot;
    int blendShapeIndex = 0;
    float defaultBlendShapeValue = 100.f;
    engine::Ref<engine::GameObject> clearAndNext;
    // The timeline's share of the whole progress when a mini-game follows; the mini-game fills the
    // rest.
    float deformProgression = 0.5f;
    float lastPlacementDuration = 0.1f;
    // The match that counts as complete: at 0.9 the progress is already 1 and the score 100, so a
    // perfect outline is not needed.
    float deformCompletionRatio = 0.9f;
    engine::Ref<DeformableBrush> deformableBrush;
    engine::Ref<engine::MeshFilter> deformableTemplate;
    float minDeformAmountForJiggle = 0.05f;
    CameraSettings deformingSettings;
    float moveToDeformationCamDuration = 0.25f;
    int minStartDeformationStrokes = 3, maxStartDeformationStrokes = 4;
    int startDeformationStrokesRepetition = 10;
    std::string perfectDeformText = "perfect";
    int perfectDeformFloatingText = 2;
    bool deformBlendToTargetOnPerfect = true;
    float deformBlendToTargetDuration = 0.2f;
    engine::Ref<engine::GameObject> deformTutorial;
    // The outlines are sampled with this many radials and then reduced and compared using the
    // smaller count below.
    int deformVictoryNumRadials = 1024;
    int deformVictoryNumRadialsCalc = 8;
    float minRadialsVPDistanceToCenter = 0.15f;
    // Lower bound for the starting difference that later differences are divided by.
    float minStartRadialsDifference = 0.5f;
    // In degrees, measured from the world's +X axis.
    float strokesMinAngle = -45.f, strokesMaxAngle = 45.f;
    float minStartStrokesRadius = 0.05f, maxStartStrokesRadius = 0.1f;
    float minEndStrokesRadius = 0.3f, maxEndStrokesRadius = 0.4f;
    float strokesStartBrushVPRadius = 0.1f;
    engine::AnimationCurve vertexMovementRatio, startStrokesVertexMovementRatio;
    int selectDoughFloatingTextIndex = 2;
    std::string selectDoughFloatingText = "selectdoughcongrats";
    CameraSettings beforeDoughSelection;
    float doughSelectionCamBlendDuration = 0.2f;
    engine::Ease doughSelectionCamBlendEase = engine::Ease::OutQuad;
    engine::Ref<engine::GameObject> swipeTutorial, tapTutorial;

    static inline int CanDeformMinLevel = 8;
    static inline bool TapMold = false;
    static inline int SelectDoughMinLevel = 1;
    // True from a dough choice until the camera blend ends, but only with the coin changes on.
    // Being static, it outlives a step, so OnDisable has to clear it.
    static inline bool isAni = false;
    static inline engine::Event<> OnReleaseJiggle;
    static inline engine::Event<> OnPerfectDeform;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    void OnDisable() override;
    void Update() override;
    float GetProgression() override;
    int GetScore() override;
    std::string GetLocation() override { return "NoPlayAd"; }
    bool GoesAutomaticallyToNextStep() override;
    bool CanGoToNextStepNow() override;
    void Complete() override;
    void Reset() override;

    bool CanDeform();
    void OnDoughSelected(bool userAction, bool fromDrag, ItemWidget* widget);
    // Passes strokes of at least minDeformAmountForJiggle on to OnReleaseJiggle; weaker ones are
    // dropped.
    void OnDeformed(float amount);
    // The match of the current outline with the target's, from 0 to 1.
    float GetDeformMatch() const { return deformCurrentProgression; }
    bool IsDeforming() const { return deforming; }
    bool IsPickingDough() const { return pickingDough; }
    engine::GameObject* GetPiece() const { return animatedGo.Get(); }
    DeformableMesh* GetDeformableMesh() const { return deformableMesh.Get(); }
    // Rescores the outline now (the release of a drag does it).
    void Rescore();

private:
    static int LevelNumber();
    engine::Vec3 SetMovementRatios(const engine::AnimationCurve& curve);
    void ApplySpoilingStrokes();
    void SetupDoughChoice();
    void ShowTimeline();
    void EndDoughChoice();
    bool LoadDough(const std::string& id);
    void PrepareMiniGame();
    void MoveToFinalPlace(std::function<void()> done);
    void ShowTemplate();
    engine::Coroutine CameraIntoMiniGame();
    void Finish();
    void WithdrawAutoPurchase();

    engine::Ref<engine::GameObject> animatedGo;
    engine::Ref<SculptableMesh> sculptableMesh;
    engine::Ref<DeformableMesh> deformableMesh;
    // Set when the timeline ends and cleared by Finish, so it also covers the camera move before
    // the brush works.
    bool deforming = false;
    bool pickingDough = false;
    // Set by Complete and cleared only by InitWith; it keeps Update from starting the mini-game
    // late.
    bool finishing = false;
    std::vector<SnapsMeshMover::Capture> captures;
    std::vector<float> targetRadials, currentRadials, tempRadials;
    float startRadialsDifference = 0.f;
    float deformCurrentProgression = 0.f;
    // Centre of the outlines in the viewport, fixed once the camera has arrived. Moving the camera
    // later would make new scores wrong.
    engine::Vec2 vpCenter{0.f};
    CameraSettings afterDoughSelection;
    // Id of the dough bought for this offer; empty when there is nothing to withdraw.
    std::string autoPurchasedDough;
    engine::Ref<engine::GameObject> cinematicTutorial;
    // Kept apart from deformableBrush because the token is valid only for the brush it came from.
    engine::Ref<DeformableBrush> subscribedBrush;
    engine::EventToken brushToken = 0;
};
