#pragma once
// A customer's visit around a level: the walk-in when the level shows, the rating and the reaction at the
// end, the goodbye, and the next level. The stage camera is put on top while the customer is the show.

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
    float reactionDelay = 1.2f;
    float byeDelay = 3.0f;
    float leaveDelay = 2.0f;
    // The stage camera's depth while it is the show (above the step cameras).
    float showDepth = 10.f;
    bool nextLevelAfterBye = true;

    void Awake() override;
    void OnDestroy() override;

    bool IsIntroRunning() const { return introRunning; }
    bool IsEndRunning() const { return endRunning; }
    int GetLastStars() const { return lastStars; }
    float GetLastRessemblance() const { return lastValues[0]; }
    float GetLastArt() const { return lastValues[1]; }
    float GetLastColor() const { return lastValues[2]; }

private:
    void OnShowLevel(int level);
    void OnStateChanged(Game::GameManager::State now, Game::GameManager::State before);
    engine::Coroutine Intro();
    engine::Coroutine End();
    void ShowStage(bool on);
    Game::Customers* Stage() const;

    bool introRunning = false, endRunning = false;
    int lastStars = -1;
    float lastValues[3] = {0.f, 0.f, 0.f};
    float stageDepth = -1.f;
    bool stageOnTop = false;
};
