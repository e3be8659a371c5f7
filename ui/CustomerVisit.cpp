#include "ui/CustomerVisit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/flow/Level.h"
#include "game/flow/Steps.h"
#include "game/stage/Customer.h"
#include "game/stage/Customers.h"
#include "ui/EndOfGameScreen.h"

using Game::GameManager;

void CustomerVisit::Awake() {
    GameManager::OnShowLevel.Add(this, &CustomerVisit::OnShowLevel);
    GameManager::OnStateChanged.Add(this, &CustomerVisit::OnStateChanged);
    EndOfGameScreen::OnRewardCollected.Add(this, &CustomerVisit::OnRewardCollected);
}

void CustomerVisit::OnDestroy() {
    ShowStage(false);
}

Game::Customers* CustomerVisit::Stage() const {
    return GameManager::inst ? GameManager::inst->GetCustomers() : nullptr;
}

void CustomerVisit::ShowStage(bool on) {
    Game::Customers* stage = Stage();
    engine::Camera* cam = stage ? stage->cam.Get() : nullptr;
    if (!cam || on == stageOnTop) return;
    if (on) stageDepth = cam->GetDepth();
    cam->SetDepth(on ? showDepth : stageDepth);
    stageOnTop = on;
}

void CustomerVisit::OnShowLevel(int level) {
    GameManager* gm = GameManager::inst;
    Game::Customers* stage = Stage();
    Game::Level* copy = gm ? gm->GetLevel() : nullptr;
    if (!stage || !copy) return;
    StopAllCoroutines();
    stage->GetGameObject()->SetActive(true);
    stage->Reset();
    const Game::LevelData* data = gm->GetLevelData();
    stage->Init(level, copy->customerResource, copy->request, copy->requestColor,
                copy->showPortrait ? copy->portrait.Get() : nullptr, copy->portraitBorderColor,
                data && data->vip, false, copy->levelMode);
    stage->Play(walkDelay);
    StartCoroutine(Intro());
}

// The customer walks in with the stage camera on top; the work starts once it has shown its order.
engine::Coroutine CustomerVisit::Intro() {
    introRunning = true;
    ShowStage(true);
    co_await engine::WaitForSeconds(walkDelay);
    for (int frames = 0; frames < 600; ++frames) {
        Game::Customer* c = Stage() ? Stage()->GetCustomer() : nullptr;
        if (!c || !c->isWalking()) break;
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(introHold);
    // In the menu the studio is the only view; at play the steps' cameras take over.
    if (GameManager::inst && GameManager::inst->GetState() == GameManager::State::Playing) ShowStage(false);
    introRunning = false;
}

// The end screen hands the piece to the customer; the studio is the show until the next level.
void CustomerVisit::OnStateChanged(GameManager::State now, GameManager::State) {
    if (now == GameManager::State::Playing && !introRunning) ShowStage(false);
    if (now != GameManager::State::EndOfGame) return;
    StopAllCoroutines();
    introRunning = false;
    ShowStage(true);
}

// Once the reward is taken the customer waves and leaves with the piece.
void CustomerVisit::OnRewardCollected() {
    if (Game::Customers* stage = Stage(); stage && stage->IsFinished())
        stage->SayByeAndGo(false, false, true, true, false, true);
}

ENGINE_TYPE(CustomerVisit, "CustomerVisit", engine::Component) {
    using V = CustomerVisit;
    t.Field("walkDelay", &V::walkDelay).Field("introHold", &V::introHold).Field("showDepth", &V::showDepth);
}
