#pragma once
// Asks the player to rate the game: on every fifth level from the sixth on, once the finished piece is
// on show, the store's rating dialog opens (or the rate-us gift first, when it is on). The show step
// holds its progress meanwhile.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class GameRateUsRewardUI;

namespace Game {

class RatingPopup : public engine::Component {
public:
    static inline int LevelForRating = 1;
    static inline int RatingRetry = 5;
    static inline bool ShowingRateUs = false;
    static constexpr int kFirstLevel = 6;

    float rateDelay = 0.625f;
    engine::Ref<GameRateUsRewardUI> rateUsRewardUI;

    // Whether the prompt comes after this loaded level (0-based).
    static bool IsDue(int loadedLevel);
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow();
    void RateInvoke();

private:
    engine::EventToken showToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Game
