#pragma once
// Everything the game pays out goes through the scene's one Rewarder, which gives the queued rewards one
// at a time: a floating text with the amount, a short pause, then coins flying into the counter.
//
// Queued rewards are written to the store at once ("rewards_pending") and leave it in the same save that
// puts them in flight, so a kill at any moment neither loses a reward nor pays it twice.

#include <deque>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "services/rewards/Reward.h"

namespace engine {
class Mesh;
class ParticleSystem;
class ParticleSystemRenderer;
}  // namespace engine

class Rewarder : public engine::Component {
public:
    struct Visual {
        Currency currency = Currency::Coin;
        int floatingTextIndex = -1;
        engine::Ref<engine::ParticleSystem> particles;
        std::string ToString() const;
    };
    static constexpr const char* kPendingKey = "rewards_pending";

    std::vector<Visual> visuals;
    int simpleRewardFloatingTextIndex = 0;
    float particlesDelay = 1.f;
    std::vector<int> clientOffers;
    engine::Ref<engine::Mesh> CoinOld;
    engine::Ref<engine::Mesh> NewCoin;

    static inline engine::Ref<Rewarder> inst;
    static Rewarder* Instance() { return inst.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Give(const Reward* reward, const std::string& overrideQuantityFormatting = {});
    void Give(const std::vector<Reward>* rewards);
    void SimpleGive(const Reward& reward, const engine::Vec3& worldPosition,
                    const std::string& overrideQuantityFormatting = {});
    bool isBusy() const;
    int GetClientOfferReward(int level) const;
    void Test(int howMany);
    const std::deque<Reward>& Queue() const { return processingQueue; }

private:
    engine::Coroutine GiveCR(Reward reward);
    const Visual* FindVisual(Currency c) const;
    void Journal();
    void RestoreJournal();

    std::deque<Reward> processingQueue;
    // Rewards taken off the queue whose coins have not started flying yet; still in the journal.
    std::vector<Reward> starting_;
    // Rewards no counter could take in this run; journaled for the next.
    std::vector<Reward> parked_;
    bool givingAReward = false;
    engine::Ref<engine::ParticleSystemRenderer> shapetemp;
};
