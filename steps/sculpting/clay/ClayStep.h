#pragma once
// The pottery wheel: the player carves a spinning lump with the knife; once it has the finished shape the
// wheel stops, the lump gives way to the level's piece and Next is offered.

#include "engine/async/Coroutine.h"
#include "game/flow/Step.h"

class AutoRotate;
class Test_Kinfe;

namespace engine {
class Camera;
class Material;
class ParticleSystem;
}  // namespace engine

class ClayStep : public Game::Step {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<Test_Kinfe> kinfe;
    engine::Ref<AutoRotate> rotate;
    engine::Ref<engine::Transform> Tip;
    engine::Ref<engine::GameObject> HeadRoot;
    engine::Ref<engine::GameObject> cinematicRoot;
    engine::Ref<engine::Transform> Head3;
    engine::Ref<engine::Material> headMate;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::GameObject> clearAndNext;
    int blendShapeIndex = 0;
    float defaultBlendShapeValue = 100.f;
    static inline int CanDeformMinLevel = 8;
    static constexpr float kEndRatio = 0.985f;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    void Update() override;
    std::string GetLocation() override { return "clayStepEnd"; }
    float GetProgression() override;
    int GetScore() override;
    bool GoesAutomaticallyToNextStep() override { return false; }
    bool CanGoToNextStepNow() override { return canGoToNextStepNow; }
    void Complete() override;
    void Reset() override;

    void EndBtnClick();
    bool IsEnding() const { return stepEnd; }
    engine::GameObject* GetPiece() const { return piece.Get(); }

private:
    engine::Coroutine EndSequence();
    engine::Coroutine StopTheWheel();
    void BringInThePiece();

    float Progression = 0.f;
    // The shape reached when the wheel began to stop: the score, whatever the end sequence sets.
    float carved = 0.f;
    bool stepEnd = false;
    bool canGoToNextStepNow = false;
    engine::Ref<engine::GameObject> piece;
    // A piece an earlier step made: put aside while the wheel turns, replaced by the carved one.
    engine::Ref<engine::GameObject> earlierPiece;
    engine::Vec3 knifeStart{0.f};
    bool knifeStartTaken = false;
};
