#pragma once
// A line cut of the ice block: the cutting stick travels along a closed line on the block, pushed on by
// dragging the way the line runs on screen; the line fills in behind it, and when the cut has gone all the
// way round, the freed pieces drop and the step ends by itself.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/flow/Step.h"

class IceCutPiece;
class IceCutStick;
class IceFlag;
class IceLineRendererTool;

namespace engine {
class Camera;
}

namespace Game {

class IceLineCutStep : public Step {
public:
    engine::Ref<IceCutStick> m_cutStick;
    float m_leftProgress = 0.f;
    float m_rightProgress = 1.f;
    float m_moveDeltaSpeed = 0.3f;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::GameObject> m_tutorial;

    static inline engine::Event<bool> OnDragging;
    static inline engine::Event<bool> OnAudioEvents;

    void OnDestroy() override;
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    float GetProgression() override { return m_finish ? 1.f : 0.f; }
    int GetScore() override { return 100; }
    std::string GetLocation() override { return "NoPlayAd"; }
    bool GoesAutomaticallyToNextStep() override { return true; }
    void Complete() override;
    void Reset() override {}

    void PlayStickEnter();
    void PlayOut();
    void OnDrag();

    // The stick's tilt for a line tangent: the angle from up in the screen plane, folded into 0..180 for
    // the travel, or kept signed for the entry.
    static float TiltAngle(const engine::Vec3& tangent, bool fold);
    // Where a raw stick position lies on the closed line: a backward drag from the start wraps to the end.
    static float LinePosition(float raw);
    float RealProgress() const { return m_realProgress; }
    float CurrentProgress() const { return m_currentProgress; }
    bool IsFinished() const { return m_finish; }
    IceLineRendererTool* GetLineTool() const { return m_iceLineRenderTool.Get(); }
    const std::vector<engine::Ref<IceCutPiece>>& CutPieces() const { return m_cutPieces; }

protected:
    void OnStickEntered();
    void TurnFlag(float degrees, bool shortest);
    void PickUp(IceLineRendererTool* tool, engine::GameObject* cutObj);

    engine::Ref<IceLineRendererTool> m_iceLineRenderTool;
    engine::Ref<engine::GameObject> m_iceCutObj;
    std::vector<engine::Ref<IceCutPiece>> m_cutPieces;
    float m_currentProgress = 0.f;
    float m_previousProgress = 0.f;
    float m_realProgress = 0.f;
    engine::Ref<IceFlag> m_iceFlag;
    bool m_flag = false;
    bool m_finish = false;
};

}  // namespace Game
