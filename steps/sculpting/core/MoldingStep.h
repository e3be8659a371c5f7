/*
 * Holds the settings and state of a level step in which a brush deforms a sculptable mesh. The
 * public fields cover the camera blend, tool entrance, tutorial and completion values; the private
 * ones keep the stored progression, the camera defaults and the two event subscriptions. The
 * overridden methods are the entry points the level flow calls, while OnMeshModified and
 * OnFinishedZones take their cue from the mesh and the brush.
 */
#pragma once
// The step in which the player sculpts the piece's details with the sculpting brush.

#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "game/flow/Step.h"
#include "game/stage/CameraSettings.h"

class SculptableBrush;
class SculptableMesh;

namespace engine {
class Camera;
}

namespace Game {

class MoldingStep : public Step {
public:
    std::string moldTag;
    engine::Ref<SculptableBrush> sculptableBrush;
    engine::AnimationCurve deformationMetricMultiplier;
    CameraSettings tool2Camera;
    float tool2CameraBlendDuration = 0.5f;
    engine::Ease tool2CameraEase = engine::Ease::OutQuad;
    float tool2CameraDelay = 0.5f;
    RotateOnDrag::Settings tool2Settings;
    engine::Vec3 tool2AppearOffset{1, 0, 0};
    float tool2AppearDuration = 0.5f;
    engine::Ease tool2AppearEase = engine::Ease::OutBack;
    float tool2AppearDelay = 0.5f;
    engine::Ref<engine::GameObject> tool2Tutorial;
    float bounceBrushDelay = 0.4f;
    float completionRatio = 0.95f;
    float autoFinishUpDuration = 0.6f;
    // A reference, not a value, so a read sees whatever the bound variable holds at that moment.
    static float& MoldingStrengthScale;  // remote "moldstrength"
    static bool& OneStepMolding;         // remote "moldonestep"

    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    std::string GetLocation() override;
    float GetProgression() override;
    int GetScore() override;
    void Complete() override;
    void CameraBlendDone() override;
    bool AcceptsActivation(engine::GameObject* root) override;
    bool GoesAutomaticallyToNextStep() override { return false; }
    void Reset() override;

    void SetupLevelZones();
    void OnMeshModified();
    void OnFinishedZones();
    void ShowTool2();
    void CaptureStartPose();
    SculptableMesh* GetSculptableMesh() const;
    float GetRawProgression() const { return progression; }

private:
    // Copies of brush values under the names SculptableBrush uses; taken tells a filled record
    // from one still at its defaults.
    struct BrushBase {
        bool taken = false;
        float brushSize = 0.f;
        float globalStrengthMultiplier = 1.f;
        std::vector<float> toolMaxStrength;
    };

    float progression = 0.f;
    engine::Ref<engine::Camera> cam;
    CameraSettings defaultSettings;
    // Tells captured camera settings from default-constructed ones.
    bool haveDefaultSettings = false;
    RotateOnDrag::Settings defaultRotateOnDragSettings;
    // A token means something only to the event that issued it, so its owner is remembered beside
    // it.
    engine::Ref<SculptableMesh> subscribedMesh;
    engine::EventToken meshToken = 0;
    engine::Ref<SculptableBrush> subscribedBrush;
    engine::EventToken zonesToken = 0;
    BrushBase brushBase;
};

}  // namespace Game
