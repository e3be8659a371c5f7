/*
 * Drives the shop tour as a state machine on `number`: -1 is the menu's shop button, 0 to 2 light
 * one upgrade each, and 3 waits for the back button. The menu chain's hook calls Begin; OpenShop,
 * Next and NextClose move the number on, and SetButton sets the hand, tips and button layers from
 * it. Lit buttons sit under `mask` for their step and belong under `old`, so PutAway and OnDestroy
 * both return them. Close goes back to the menu and destroys the tour.
 */
#include "meta/ShopTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "meta/TapFeedback.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "ui/MenuPopupHooks.h"

using Game::GameManager;

namespace {
ShopTutorial* instance = nullptr;

engine::ui::Button* ButtonOf(const engine::Ref<engine::ui::RectTransform>& rt) {
    return rt.Get() ? rt->GetGameObject()->GetComponent<engine::ui::Button>() : nullptr;
}
}  // namespace

ShopTutorial* ShopTutorial::Find() {
    return instance;
}

void ShopTutorial::Awake() {
    instance = this;
    if (engine::ui::RectTransform* h = hand.Get()) {
        // The shop's steps overwrite the hand's anchors and position, so the menu placement is
        // saved here for SetButton to restore when number is -1.
        handHome = h->GetAnchoredPosition();
        handHomeMin = h->GetAnchorMin();
        handHomeMax = h->GetAnchorMax();
    }
    Show(buttonPanel.Get(), false);
    Show(shopPanel.Get(), false);
    MenuPopupHooks::showTutorialShop = [](MenuPopupHooks::End done) {
        ShopTutorial* t = Find();
        if (!t) {
            done(false);
            return;
        }
        t->OnClose = std::move(done);
        t->Begin();
    };
    TapFeedback::Bind(shopButton.Get(), this, [this] { OpenShop(); });
    // Each handler keeps its own index and acts only on its step. The last one, index 2, goes to
    // NextClose, which also lifts the back button.
    for (int i = 0; i < kSteps && i < static_cast<int>(buttons.size()); ++i)
        if (engine::ui::Button* b = ButtonOf(buttons[static_cast<size_t>(i)]))
            b->onClick.Add(this, [this, i] {
                // Only the highlighted one leads on; the others sit under the dimming.
                if (number != i) return;
                if (i == kSteps - 1)
                    NextClose();
                else
                    Next();
            });
    if (engine::ui::Button* b = backTap.Get())
        b->onClick.Add(this, [this] {
            // number reaches 3 only after the last upgrade was tapped; until then a tap on the
            // back button does not end the tour.
            if (number >= kSteps) Close();
        });
}

void ShopTutorial::Start() {
    DropWhenPast();
    // The saved day may come in after this start: the first state of the game decides again.
    GameManager::OnStateChanged.Add(this, [this](GameManager::State s, GameManager::State) {
        if (s == GameManager::State::Playing) PutAway();
        DropWhenPast();
    });
}

void ShopTutorial::PutAway() {
    // A level started some other way (the debug panel) plays without the tour's dimming over it; the tour
    // is not marked seen, so it comes back on its day.
    OnClose = nullptr;
    // No upgrade's index equals -1, so taps on the shop's buttons no longer advance the tour.
    number = -1;
    for (auto& rt : buttons)
        if (rt.Get() && old.Get() && rt->GetTransform()->GetParent() != old.Get())
            rt->GetTransform()->SetParent(old.Get(), true);
    PutBackButtonBack();
    Show(buttonPanel.Get(), false);
    Show(shopPanel.Get(), false);
    if (hand.Get()) hand->GetGameObject()->SetActive(false);
}

void ShopTutorial::DropWhenPast() {
    const GameManager* gm = GameManager::inst;
    // Without a game manager the day is unknown and the tour stays. Day 5 still keeps it; day 6
    // drops it.
    if (ABTest3_0_0::Idle_mechanic_tutorial() && !(gm && gm->GetDay() > 5)) return;
    GameManager::OnStateChanged.RemoveAll(this);
    engine::Destroy(GetGameObject());
}

void ShopTutorial::OnDestroy() {
    // Only the registered tour clears the pointer and the hook, so destroying an older copy leaves
    // a newer one's in place.
    if (instance == this) {
        instance = nullptr;
        MenuPopupHooks::showTutorialShop = nullptr;
    }
    GameManager::OnStateChanged.RemoveAll(this);
    // The upgrade buttons and the back button can outlive the tour, and a listener left on them
    // would call into a destroyed object.
    for (auto& rt : buttons)
        if (engine::ui::Button* b = ButtonOf(rt)) b->onClick.RemoveAll(this);
    if (engine::ui::Button* b = backTap.Get()) b->onClick.RemoveAll(this);
    // The shop's buttons were only lent to the tour.
    number = -1;
    for (auto& rt : buttons)
        if (rt.Get() && old.Get()) rt->GetTransform()->SetParent(old.Get(), true);
    PutBackButtonBack();
}

void ShopTutorial::Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void ShopTutorial::Begin() {
    Show(buttonPanel.Get(), true);
    Show(shopPanel.Get(), false);
    number = -1;
    // With number at -1 this puts the hand at its saved menu place and lights no upgrade.
    SetButton();
    if (engine::GameObject* panel = buttonPanel.Get()) TapFeedback::Enter(panel);
}

void ShopTutorial::SetButton() {
    engine::ui::RectTransform* h = hand.Get();
    if (h) {
        h->GetGameObject()->SetActive(true);
        if (number < 0) PlaceHand(handHomeMin, handHomeMax, handHome);
    }
    const engine::ui::RectTransform* column =
        old.Get() ? old->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    for (int i = 0; i < kSteps; ++i) {
        const auto at = static_cast<size_t>(i);
        engine::ui::RectTransform* b = at < buttons.size() ? buttons[at].Get() : nullptr;
        // At -1 and 3 no index matches, so every tip goes off and the buttons go back to `old`.
        const bool lit = i == number;
        if (at < tips.size()) Show(tips[at].Get(), lit);
        if (lit && h && at < handPosition.size()) {
            if (column)
                PlaceHand(column->GetAnchorMin(), column->GetAnchorMax(), handPosition[at]);
            else
                h->SetAnchoredPosition(handPosition[at]);
        }
        if (!b) continue;
        // The place on screen is kept, whichever layer the button is in.
        if (lit && mask.Get()) {
            b->GetTransform()->SetParent(mask.Get(), true);
            b->GetTransform()->SetAsFirstSibling();
        } else if (!lit && old.Get() && b->GetTransform()->GetParent() != old.Get()) {
            b->GetTransform()->SetParent(old.Get(), true);
        }
    }
}

void ShopTutorial::PlaceHand(const engine::Vec2& min, const engine::Vec2& max, const engine::Vec2& at) {
    engine::ui::RectTransform* h = hand.Get();
    h->SetAnchorMin(min);
    h->SetAnchorMax(max);
    h->SetAnchoredPosition(at);
}

void ShopTutorial::OpenShop() {
    // The first tap sets number to 0, so a repeated tap returns here and does not enter the shop
    // twice.
    if (number != -1) return;
    Show(buttonPanel.Get(), false);
    Show(shopPanel.Get(), true);
    if (GameManager* gm = GameManager::inst) gm->GoToShop();
    number = 0;
    if (hand.Get()) hand->GetGameObject()->SetActive(false);
    // The hand stays hidden until this runs. SetButton reads number at that moment, so it shows
    // the step the tour has reached by then.
    Invoke("SetButton", 0.8f);
}

void ShopTutorial::Next() {
    ++number;
    if (hand.Get()) hand->GetGameObject()->SetActive(false);
    // The third upgrade gets its hand and highlight after two seconds; the other steps are redrawn
    // at once.
    if (number == 2)
        Invoke("SetButton", 2.f);
    else
        SetButton();
    engine::PlayerPrefs::SetInt(kShownKey, 0);
    if (OnClose) OnClose(true);
}

void ShopTutorial::NextClose() {
    Next();
    // Next has raised number to 3, and its SetButton returned the last upgrade but switched the
    // hand on again, so it is hidden once more.
    if (hand.Get()) hand->GetGameObject()->SetActive(false);
    engine::Transform* back = backButton.Get();
    if (!back || !mask.Get()) return;
    // The parent and sibling index must be read before the move under `mask`, since
    // PutBackButtonBack restores the button from them.
    backHome = back->GetParent();
    backSibling = back->GetSiblingIndex();
    back->SetParent(mask.Get(), true);
    if (engine::Transform* tip = back->Find("p_handTip_1")) tip->GetGameObject()->SetActive(true);
}

void ShopTutorial::PutBackButtonBack() {
    engine::Transform* back = backButton.Get();
    // An empty backHome means the back button is not lifted at the moment, so there is nothing to
    // undo.
    if (!back || !backHome.Get()) return;
    // Destroying the tour must not take the shop's back button with it.
    if (engine::Transform* tip = back->Find("p_handTip_1")) tip->GetGameObject()->SetActive(false);
    back->SetParent(backHome.Get(), true);
    // The index counts among the children of the current parent, so it is set after the button is
    // back home.
    back->SetSiblingIndex(backSibling);
    // Clearing the home makes a repeat call harmless: Close returns the button and OnDestroy then
    // calls this again.
    backHome = nullptr;
}

void ShopTutorial::Close() {
    GameManager* gm = GameManager::inst;
    if (gm && gm->GetState() != GameManager::State::Menu) gm->GoToMenu();
    PutBackButtonBack();
    engine::Destroy(GetGameObject());
}

ENGINE_TYPE(ShopTutorial, "ShopTutorial", engine::Component) {
    using T = ShopTutorial;
    t.Field("buttonPanel", &T::buttonPanel);
    t.Field("shopPanel", &T::shopPanel);
    t.Field("mask", &T::mask);
    t.Field("old", &T::old);
    t.Field("hand", &T::hand);
    t.Field("tips", &T::tips);
    t.Field("buttons", &T::buttons);
    t.Field("handPosition", &T::handPosition);
    t.Field("backButton", &T::backButton);
    t.Field("shopButton", &T::shopButton);
    t.Field("backTap", &T::backTap);
    // OpenShop and Next pass this name to Invoke, so the two must stay the same.
    t.Method("SetButton", &T::SetButton);
}
