/*
 * Turns a finished level into a saved record and passes its key to the shelf popup through the
 * shared tempDisplayShelfKey. Awake binds the button, each enable arms it again, and Keep records
 * at most one piece per enable before it opens the popup.
 */
#include "meta/DisplayShelfEndButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "meta/DisplayShelfPopup.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/TapFeedback.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "ui/EndOfGameScreen.h"
#include "ui/UIManager.h"

void DisplayShelfEndButtons::Awake() {
    TapFeedback::Bind(keepButton.Get(), this, [this] { Keep(); });
}

void DisplayShelfEndButtons::OnEnable() {
    kept_ = false;
    if (engine::ui::Button* b = keepButton.Get())
        b->GetGameObject()->SetActive(ABTest2_9_0::displayShelfEnable());
}

void DisplayShelfEndButtons::Keep() {
    // One piece per level end, and never over one still waiting for its slot.
    if (kept_ || !DisplayShelfUtility::tempDisplayShelfKey.empty()) {
        // The popup still opens, so that a waiting piece can be placed.
        DisplayShelfPopup::Create(uiRoot.Get());
        return;
    }
    Game::GameManager* gm = Game::GameManager::inst;
    Game::Steps* steps = gm ? gm->GetSteps() : nullptr;
    // Returning before kept_ is set leaves the button usable for another tap.
    if (!steps || !steps->root.Get()) return;
    kept_ = true;
    LevelRecordData record = DisplayShelfUtility::RecordLevelData(steps->root.Get());
    const EndOfGameScreen* end = UIManager::inst ? UIManager::inst->endOfGame.Get() : nullptr;
    // The price has to be in the record before SaveJson writes it; without an end screen it is 0.
    record.reward = end ? end->GetRewardValue() : 0;
    // A failed save leaves the key as it was, empty, so the popup opens with nothing to place.
    if (record.SaveJson()) DisplayShelfUtility::tempDisplayShelfKey = record.savekey;
    DisplayShelfPopup::Create(uiRoot.Get());
    if (engine::ui::Button* b = keepButton.Get()) b->GetGameObject()->SetActive(false);
}

ENGINE_TYPE(DisplayShelfEndButtons, "DisplayShelfEndButtons", engine::Component) {
    t.Field("keepButton", &DisplayShelfEndButtons::keepButton);
    t.Field("uiRoot", &DisplayShelfEndButtons::uiRoot);
}
