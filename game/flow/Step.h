#pragma once
// Base of every step of a level: the shared designer settings and the sequencer's default answers.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/flow/Level.h"
#include "game/input/RotateOnDrag.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace Game {

enum class ScoringType { None = 0, Ressemblance = 1, Art = 2, Color = 3 };

class Step : public engine::Component {
public:
    ScoringType scoringType = ScoringType::None;
    bool useRotateOnDrag = true;
    RotateOnDrag::Settings rotateSettings;
    bool showProgress = true;
    float autoMoveToNextStepDelay = 0.f;
    float camBlendDurationMult = 1.f;
    bool camSnapIn = false;
    bool camSnapOut = false;
    bool disableEnvColliders = false;
    static inline bool JiggleEnabled = true;

    engine::Event<> OnReset;

    // Stops the step's sequences and pending delayed calls.
    void OnDisable() override;
    // A step that never completed still gives the studio its colliders back.
    void OnDestroy() override;

    virtual void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root);
    virtual std::string GetLocation();
    virtual float GetProgression() = 0;
    virtual int GetScore() = 0;
    virtual void DisableUI() {}
    virtual void Complete();
    virtual void CameraBlendDone() {}
    virtual bool AcceptsActivation(engine::GameObject* /*root*/) { return true; }
    virtual bool GoesAutomaticallyToNextStep() { return false; }
    virtual bool CanGoToNextStepNow() { return true; }
    virtual bool AllowsToGoToNextStep() { return true; }
    virtual void AllStepsFinished() {}
    virtual void Reset();
    virtual bool CanShowEndEmoji() { return true; }
    // Kept only on a sticker level while the sticker switch is on; the sequencer drops it elsewhere.
    virtual bool StickerLevelsOnly() const { return false; }

    std::string GetReadableName() const;
    bool isComplete() const { return complete; }
    bool WasEnabled() const { return wasEnabled; }
    void CallResetCallback();
    void Jiggle(engine::Transform* /*t*/) {}
    void ResetJiggleTransform() {}

    Level* GetLevel() const { return level.Get(); }
    engine::GameObject* GetRoot() const { return root.Get(); }
    engine::GameObject* GetRotationRoot() const { return rotationRoot.Get(); }

protected:
    bool wasEnabled = false;
    engine::Ref<Level> level;
    const Level::Override* levelOverride = nullptr;
    engine::Ref<engine::GameObject> root;
    engine::Ref<RotateOnDrag> rotateOnDrag;
    engine::Ref<engine::GameObject> rotationRoot;
    bool complete = false;

private:
    // Colliders this step switched off; only those that were on are switched back on.
    std::vector<engine::Ref<engine::Collider>> disabledEnvColliders;
};

}  // namespace Game
