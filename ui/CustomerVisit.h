#pragma once
// A customer's visit around a level: the walk-in when the level shows, the studio in view while the end
// screen shows the reaction, and the goodbye once the reward is taken. The stage camera is put on top
// while the customer is the show.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "game/flow/GameManager.h"

namespace engine {
class Camera;
}
namespace Game {
class Customers;
}

class CustomerVisit : public engine::Component {
public:
    float walkDelay = 0.3f;
    // Seconds the customer stays in view at the desk before the work starts.
    float introHold = 1.6f;
    // The stage camera's depth while it is the show (above the step cameras).
    float showDepth = 10.f;

    void Awake() override;
    void OnDestroy() override;

    bool IsIntroRunning() const { return introRunning; }

private:
    void OnShowLevel(int level);
    void OnStateChanged(Game::GameManager::State now, Game::GameManager::State before);
    engine::Coroutine Intro();
    void OnRewardCollected();
    void ShowStage(bool on);
    Game::Customers* Stage() const;

    bool introRunning = false;
    float stageDepth = -1.f;
    bool stageOnTop = false;
};
