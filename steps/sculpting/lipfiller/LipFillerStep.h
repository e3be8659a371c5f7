#pragma once
// The optional lip filler of a head level: the player holds the syringe still over the lips, a ring
// loads, and the lips swell while the plunger goes down. Depending on the level logic switch it starts at
// once or first offers a panel that unlocks it with a rewarded video.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/flow/Step.h"
#include "steps/sculpting/lipfiller/LipFillerData.h"

class LipFillerBrush;
class LipFillerUI;
class SyringeTool;

namespace engine {
class Collider;
class MeshFilter;
}  // namespace engine

namespace Game {

class LipFillerStep : public Step {
public:
    engine::Ref<SyringeTool> m_syring;
    engine::Ref<LipFillerBrush> m_fillerBrush;
    float m_injectionSpeed = 0.03f;
    engine::Ref<LipFillerUI> m_lipFillerUI;
    engine::Ref<engine::GameObject> m_tutorial;
    std::vector<std::string> m_needLipFillerMeshList;
    std::vector<std::string> m_specialLipFillerMeshList;

    static float& MoldingStrengthScale;
    static inline engine::Event<bool, float> OnInjecting;

    void OnDestroy() override;
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    void Reset() override;
    void Complete() override;
    float GetProgression() override { return m_injectionProgress; }
    int GetScore() override { return 0; }
    std::string GetLocation() override { return "NoPlayAd"; }
    bool GoesAutomaticallyToNextStep() override { return false; }

    void TryLipFiller();
    void SkipLipFiller();
    void OnInjection();
    void OnResetDrag();
    void OnValidateDrag();
    void RecordLipFillerData();
    static engine::Collider* AttachCollider(engine::MeshFilter* filter, engine::Collider* existing,
                                            LipFillerData::EColliderAttachType& attachType);
    static engine::GameObject* FindInChildren(engine::GameObject* go, const std::string& name);

    const std::vector<LipFillerData>& Records() const { return m_lipfillerRecordList; }
    bool WasSkipped() const { return m_skipFiller; }

private:
    static bool OffersVideo();
    void ApplyBrushFactors();
    void SetupHead();
    void SetupRotationControl();
    void ShowInjectionTools(bool on);
    void RecordReceiver(engine::GameObject* receiver, const std::string& tag);

    float m_injectionProgress = 0.f;
    std::vector<LipFillerData> m_lipfillerRecordList;
    bool m_recordReverseRelativeDrag = true;
    bool m_recordReverse_Y = false;
    bool m_skipFiller = false;
    engine::Vec3 m_position{0, 0, 0};
    struct BrushBase {
        bool taken = false;
        float brushSize = 0.f, globalStrengthMultiplier = 0.f, brushMaxStrength = 0.f;
    } brushBase;
    engine::Ref<LipFillerBrush> subscribedBrush;
    engine::EventToken injectionToken = 0;
};

}  // namespace Game
