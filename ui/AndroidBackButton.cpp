/*
 * Turns a release of the back key into one step back. Update remembers the press and holds it
 * while a level is being built; HandleBack then tries, in order, the listed popups, the screens
 * registered through AddCloser, leaving a level for the menu, and at last the quit popup. The
 * first that applies takes the press. The closers are one static list shared between instances,
 * ordered oldest to newest.
 */
#include "ui/AndroidBackButton.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "platform/sdk/PublisherSdk.h"

namespace Game {

namespace {
bool Shown(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* g = go.Get();
    return g && g->IsActiveInHierarchy();
}
void Hide(const engine::Ref<engine::GameObject>& go) {
    if (engine::GameObject* g = go.Get()) g->SetActive(false);
}
}  // namespace

void AndroidBackButton::AddCloser(engine::Component* owner, std::function<bool()> close) {
    // An owner has one closer at most; registering again replaces it and makes it the newest.
    RemoveCloser(owner);
    closers_.push_back({engine::Ref<engine::Component>(owner), std::move(close)});
}

void AndroidBackButton::RemoveCloser(engine::Component* owner) {
    // Entries whose owner is gone are swept out here as well.
    std::erase_if(closers_, [owner](const Closer& c) { return !c.owner.Get() || c.owner.Get() == owner; });
}

void AndroidBackButton::Awake() {
    quitting = engine::Application::IsQuitting();
}

void AndroidBackButton::Update() {
    // The SDK's own overlays (an advert, its dialogs) take the key first.
    if (engine::Input::GetKeyUp(engine::Key::Escape) && !engine::PublisherSdk::Instance().OnBackPressed())
        pressedBack = true;
    if (!pressedBack || quitting) return;
    // A press while a level is being built waits for it, and for the repeat guard after it, which would
    // drop the rebuild the press may ask for.
    if (GameManager* gm = GameManager::inst; gm && (gm->IsBuilding() || gm->BuildDebouncing())) return;
    HandleBack();
    pressedBack = false;
}

bool AndroidBackButton::CloseNewestScreen() {
    // Newest first; a closer asked may open or close others, so the list is read afresh each time.
    for (size_t i = closers_.size(); i-- > 0;) {
        // A closer that declined may still have removed entries, so the index can now lie past the
        // end.
        if (i >= closers_.size()) continue;
        // A screen hidden for now does not take the key.
        const engine::Component* owner = closers_[i].owner.Get();
        if (!owner || !owner->GetGameObject()->IsActiveInHierarchy()) continue;
        // Copied, because the closer may remove its own entry, which would destroy the function
        // while it runs.
        std::function<bool()> close = closers_[i].close;
        if (close && close()) return true;
    }
    return false;
}

bool AndroidBackButton::ClosePopups() {
    // The quit popup does not count here: with it alone open this returns false, and the press
    // goes on to the later steps, where ToggleQuitPopup can close it.
    const bool any =
        std::any_of(popups.begin(), popups.end(), [this](const engine::Ref<engine::GameObject>& p) {
            return p.Get() != quitGamePopup.Get() && Shown(p);
        });
    if (!any) return false;
    for (const auto& p : popups)
        Hide(p);
    return true;
}

void AndroidBackButton::HandleBack() {
    OnBackButtonClick.Invoke();
    if (ClosePopups() || CloseNewestScreen()) return;
    GameManager* gm = GameManager::inst;
    // With no game manager the press is treated as made in the menu.
    const GameManager::State s = gm ? gm->GetState() : GameManager::State::Menu;
    if (gm && (s == GameManager::State::Playing || s == GameManager::State::EndOfGame ||
               s == GameManager::State::Shop)) {
        for (const auto& p : inGamePopups)
            Hide(p);
        gm->CreateLevelAndGoToMenu();
        return;
    }
    ToggleQuitPopup();
}

void AndroidBackButton::ToggleQuitPopup() {
    engine::GameObject* quit = quitGamePopup.Get();
    if (!quit) return;
    if (quit->IsActiveSelf()) {
        quit->SetActive(false);
        return;
    }
    Hide(closeOptions);
    if (engine::GameObject* o = openOptions.Get()) o->SetActive(true);
    quit->SetActive(true);
    // The canvas may have been disabled separately, and an active object alone would then show
    // nothing.
    if (auto* c = quit->GetComponent<engine::ui::Canvas>()) c->SetEnabled(true);
}

void AndroidBackButton::QuitGame() {
    engine::Application::Quit();
}

void AndroidBackButton::CloseQuitPopup() {
    Hide(quitGamePopup);
}

}  // namespace Game

ENGINE_TYPE(Game::AndroidBackButton, "Game.AndroidBackButton", engine::Component) {
    using B = Game::AndroidBackButton;
    t.Field("quitGamePopup", &B::quitGamePopup);
    t.Field("popups", &B::popups);
    t.Field("inGamePopups", &B::inGamePopups);
    t.Field("openOptions", &B::openOptions);
    t.Field("closeOptions", &B::closeOptions);
    t.Method("QuitGame", &B::QuitGame);
    t.Method("CloseQuitPopup", &B::CloseQuitPopup);
}
