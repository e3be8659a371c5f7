#pragma once
// Polishing the carved ice: the player rubs a sponge over it, a paint layer on the ice fills in where it
// rubs, and the step may be left once enough of it is covered.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/flow/Step.h"

class IceSpongeDrag;

namespace engine {
struct RaycastHit;
class ChannelCounter;
class ParticleSystem;
}  // namespace engine

namespace Game {

class IcePolishStep : public Step {
public:
    static constexpr int kDefaultMaxChannelCounter = 84000;
    static constexpr float kRayLength = 10.f;

    engine::Ref<engine::GameObject> m_polishItem;
    engine::Ref<engine::GameObject> m_pointA;
    engine::Ref<engine::GameObject> m_pointB;
    engine::Ref<IceSpongeDrag> m_lipFillerDrag;
    engine::Ref<engine::GameObject> m_paintable;
    float m_finalMoveY = 0.f;
    float m_finalScale = 1.f;
    int m_maxChannelCounter = kDefaultMaxChannelCounter;
    float m_completeValue = 0.85f;
    engine::Vec2 rotationAmount{-10, -10};
    engine::Ref<engine::GameObject> m_tutorial;

    static inline engine::Event<bool> OnPolishAction;

    void Awake() override { DisablePaint(); }
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    float GetProgression() override;
    bool AllowsToGoToNextStep() override { return GetProgression() >= m_completeValue; }
    bool GoesAutomaticallyToNextStep() override { return false; }
    int GetScore() override { return 100; }
    std::string GetLocation() override { return "NoPlayAd"; }
    bool CanShowEndEmoji() override { return false; }
    void Reset() override;
    void Complete() override;
    void Update() override;

    void EnablePaint();
    void DisablePaint();
    bool IsTouching() const { return m_isPlaying; }
    // Painted texels over the count that means fully polished, at most 1.
    static float Progress(int64_t painted, int maxCount);

private:
    // Where the sponge meets the ice: along the ray to the second point, else the ray to the sponge.
    bool SpongeTouchesIce(engine::RaycastHit& hit) const;
    void SetTouching(bool on);

    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
    bool m_isPlaying = false;
    engine::Ref<engine::ChannelCounter> m_channelCounter;
    bool m_mouseButtonDown = false;
    bool m_isReset = false;
    bool m_isComplete = false;
    engine::EventToken modifiedToken = 0;
};

}  // namespace Game
