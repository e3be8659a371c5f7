#pragma once
// The popups that queue up on every return to the menu, shown one after another before the player taps
// Play. A popup that does not show, or that is closed, lets the chain go on; one whose answer starts
// something (a level, the shop, an auction) ends it.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/GameManager.h"

class TipsJarPopup;
class ClayPop;

class GameMenuPopupManager : public engine::Component {
public:
    using End = std::function<void(bool)>;
    using PopupStep = std::function<void(End)>;

    engine::Ref<TipsJarPopup> tipsJarPopup;
    engine::Ref<ClayPop> clayPop;
    bool turorialShopEnd = false;

    void Start() override;
    void OnDestroy() override;

    void OnStateChanged(Game::GameManager::State state, Game::GameManager::State oldState);
    void ShowPopup();

    // The steps, by name, in the order the last chain queued them (the names of the steps run so far are
    // in Shown()).
    const std::vector<std::string>& Queued() const { return queuedNames_; }
    const std::vector<std::string>& Ran() const { return ranNames_; }
    bool IsRunning() const { return !queue_.empty() || waiting_; }

private:
    struct Entry {
        std::string name;
        PopupStep step;
    };
    void Enqueue(const char* name, PopupStep step);
    void ShowTurorialShop(End pEnd);
    void ShowTipsJarPopup(End pEnd);
    void ShowClayPopup(End pEnd);
    void ShowShop(End pEnd);
    static void RunHook(const std::function<void(End)>& hook, End pEnd);

    std::deque<Entry> queue_;
    std::vector<std::string> queuedNames_;
    std::vector<std::string> ranNames_;
    // Each chain has its own number: an answer from a popup of a chain that was dropped is ignored.
    int chain_ = 0;
    bool waiting_ = false;
    bool subscribed_ = false;
};
