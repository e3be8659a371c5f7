#pragma once
// The baking step: the molded piece hardens in the oven. The baking switch picks the variant: 1 the player
// drags the piece into the oven, 2 it goes in by itself and the player holds to bake, 3 the player sweeps a
// heat gun over it. Every variant moves on by itself.

#include <vector>

#include "engine/async/Coroutine.h"
#include "game/flow/Step.h"

class Draggable;

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class BakeClayStep : public Game::Step {
public:
    engine::Ref<engine::Animator> ovenAnimator;
    engine::Ref<engine::GameObject> heatgun;
    engine::Ref<engine::Transform> cameraTra;
    engine::Vec3 readyPos{0.f, 0.f, 0.f};
    engine::Vec3 endPos{0.f, 0.f, 0.f};
    std::vector<engine::Ref<engine::GameObject>> tips;
    // Seconds the hold variant's hint waits before it fades in.
    static constexpr float kHoldHintDelay = 3.f;
    engine::Ref<Draggable> _draggable;
    float progressionSpeed = 0.5f;
    // The variant when the switch names none of the three (the scene's own oven).
    int defaultVariant = 1;
    // Where the piece must be dragged, in this step's space; it counts within kOvenReach.
    engine::Vec3 ovenPoint{-1.84f, -0.735f, -1.84f};
    static constexpr float kOvenReach = 1.2f;
    static constexpr float kHoldSeconds = 2.f;

    // Prepares the scene for the variant chosen by the baking switch.
    virtual void SetModel();
    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    void Update() override;
    float GetProgression() override { return progression; }
    int GetScore() override { return 0; }
    std::string GetLocation() override { return "bakingStepEnd"; }

    int Variant() const;
    float HeldTime() const { return held; }
    // The door is shut and the oven waits for the player to hold.
    bool IsWaitingForHold() const { return baking; }
    engine::Transform* GetModelRoot() const { return modelRoot.Get(); }

private:
    engine::Coroutine DragIntoOven();
    engine::Coroutine HoldToBake();
    engine::Coroutine BakeInside(float seconds);
    engine::Coroutine ComeOut();
    void MakePieceDraggable();
    void Play(const char* state);
    void MoveOn();

    float progression = 0.f;
    float held = 0.f;
    bool baking = false;
    bool movedOn = false;
    engine::Ref<engine::Transform> modelRoot;
    engine::Ref<engine::Transform> homeParent;
    engine::Ref<Draggable> pieceDrag;
    engine::Vec3 homePosition{0.f};
    engine::Quat homeRotation{1.f, 0.f, 0.f, 0.f};
};
