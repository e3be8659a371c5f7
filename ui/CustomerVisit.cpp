#include "ui/CustomerVisit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/flow/Level.h"
#include "game/flow/Steps.h"
#include "game/stage/Customer.h"
#include "game/stage/Customers.h"
#include "game/stage/RatingEvaluator.h"

using Game::GameManager;

void CustomerVisit::Awake() {
    GameManager::OnShowLevel.Add(this, &CustomerVisit::OnShowLevel);
    GameManager::OnStateChanged.Add(this, &CustomerVisit::OnStateChanged);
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
    endRunning = false;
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
    ShowStage(false);
    introRunning = false;
    // Without a menu to press Play on, a level shown in the menu starts after its customer arrived.
    if (GameManager* gm = GameManager::inst; gm && gm->GetState() == GameManager::State::Menu) gm->Play();
}

void CustomerVisit::OnStateChanged(GameManager::State now, GameManager::State) {
    if (now != GameManager::State::EndOfGame) return;
    StopAllCoroutines();
    introRunning = false;
    StartCoroutine(End());
}

engine::Coroutine CustomerVisit::End() {
    endRunning = true;
    GameManager* gm = GameManager::inst;
    Game::Customers* stage = Stage();
    Game::Steps* steps = gm ? gm->GetSteps() : nullptr;
    lastStars = Game::RatingEvaluator::Evaluate(steps, lastValues[0], lastValues[1], lastValues[2]);
    if (stage) {
        ShowStage(true);
        stage->Finish(steps ? steps->root.Get() : nullptr, lastStars);
    }
    if (gm) gm->LevelCompleted(lastStars);
    co_await engine::WaitForSeconds(reactionDelay);
    if (Stage()) Stage()->ShowCustomerEmotion(false);
    co_await engine::WaitForSeconds(byeDelay);
    if (Stage()) Stage()->SayByeAndGo(false, false, true, true, false, true);
    co_await engine::WaitForSeconds(leaveDelay);
    endRunning = false;
    if (!nextLevelAfterBye || !GameManager::inst || GameManager::inst->isDryRun()) co_return;
    ShowStage(false);
    GameManager::inst->MoveToNextLevel(false);
    GameManager::inst->CreateLevel(GameManager::SequenceMode::Play);
}

ENGINE_TYPE(CustomerVisit, "CustomerVisit", engine::Component) {
    using V = CustomerVisit;
    t.Field("walkDelay", &V::walkDelay)
        .Field("introHold", &V::introHold)
        .Field("reactionDelay", &V::reactionDelay)
        .Field("byeDelay", &V::byeDelay)
        .Field("leaveDelay", &V::leaveDelay)
        .Field("showDepth", &V::showDepth)
        .Field("nextLevelAfterBye", &V::nextLevelAfterBye);
}
