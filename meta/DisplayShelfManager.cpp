/*
 * Runs the shelf button in the menu and the popup behind it. Awake subscribes to state changes,
 * Start binds the button and makes room for it, and Refresh decides its visibility at start and on
 * each return to the menu. Opening the shelf hides the menu, and the popup's close callback brings
 * it back.
 */
#include "meta/DisplayShelfManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/DisplayShelfPopup.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/TapFeedback.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "ui/UIManager.h"

using Game::GameManager;

void DisplayShelfManager::Awake() {
    Instance = this;
    GameManager::OnStateChanged.Add(this, [this](GameManager::State s, GameManager::State) {
        if (s == GameManager::State::Menu) Refresh();
    });
    // Only the switch counts here; Refresh in Start adds the condition on the level.
    if (engine::ui::Button* b = displayShelfButton.Get())
        b->GetGameObject()->SetActive(ABTest2_9_0::displayShelfEnable());
}

void DisplayShelfManager::Start() {
    if (engine::ui::Button* b = displayShelfButton.Get()) {
        if (engine::Transform* label = b->GetTransform()->Find("Label"))
            if (auto* t = label->GetGameObject()->GetComponent<engine::ui::Text>()) t->SetText("SHELF");
        TapFeedback::Bind(b, this, [this] { OpenShelf(); });
    }
    // The shelf takes the album button's corner; the album moves to the left edge.
    engine::GameObject* album = UIManager::inst ? UIManager::inst->polaroids.Get() : nullptr;
    if (ABTest2_9_0::displayShelfEnable() && album)
        if (auto* rt = album->GetComponent<engine::ui::RectTransform>()) {
            // Both anchors on the same point pin the album to the middle of its parent's left
            // edge, and the position is then an offset from that point.
            rt->SetAnchorMin({0.f, 0.5f});
            rt->SetAnchorMax({0.f, 0.5f});
            rt->SetAnchoredPosition({151.42f, 91.99f});
        }
    Refresh();
}

void DisplayShelfManager::OnDestroy() {
    // Cleared only when it still points here, so a manager that registered later stays known.
    if (Instance == this) Instance = nullptr;
    GameManager::OnStateChanged.RemoveAll(this);
}

void DisplayShelfManager::Refresh() {
    const GameManager* gm = GameManager::inst;
    if (engine::ui::Button* b = displayShelfButton.Get())
        b->GetGameObject()->SetActive(ABTest2_9_0::displayShelfEnable() && gm && gm->GetCurrentLevel() > 0);
}

void DisplayShelfManager::OpenShelf() {
    if (DisplayShelfUtility::OnShelfOpenEvent.HasSubscribers())
        DisplayShelfUtility::OnShelfOpenEvent.Invoke();
    DisplayShelfPopup* popup = DisplayShelfPopup::Create(uiRoot.Get());
    // Without a popup nothing would call the callback that shows the menu again, so the menu stays
    // up.
    if (!popup) return;
    engine::GameObject* menu = UIManager::inst ? UIManager::inst->menu.Get() : nullptr;
    if (menu) menu->SetActive(false);
    // The popup may outlive the menu, so the callback keeps a Ref and checks it when it runs. It
    // does not capture this component either.
    popup->OnClosePopupEvent = [ref = engine::Ref<engine::GameObject>(menu)] {
        const GameManager* gm = GameManager::inst;
        // If the game has left the menu state by the time the popup closes, the menu stays hidden.
        if (engine::GameObject* m = ref.Get(); m && gm && gm->GetState() == GameManager::State::Menu)
            m->SetActive(true);
    };
}

ENGINE_TYPE(DisplayShelfManager, "DisplayShelfManager", engine::Component) {
    t.Field("displayShelfButton", &DisplayShelfManager::displayShelfButton);
    t.Field("uiRoot", &DisplayShelfManager::uiRoot);
}
