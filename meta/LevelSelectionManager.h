#pragma once
// The level selection record: the selected level, the completed ones and the VIP levels; it opens the
// level screen from the menu (the level map, or the paged screen) and decides which level comes next.

#include <functional>
#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "game/flow/GameManager.h"
#include "meta/LevelCompleteData.h"

class LevelMainUIView;
class GuideView;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class LevelSelectionManager : public engine::Component {
public:
    static inline LevelSelectionManager* inst = nullptr;

    engine::Ref<engine::GameObject> Screen;
    engine::Ref<engine::GameObject> vipScreen;
    engine::Ref<engine::ui::Button> levelsButton;
    engine::Ref<engine::GameObject> redDot;
    engine::Ref<engine::ui::Text> unlockNoRvVip;

    LevelCompleteData levelCompleteData;
    int SelectionScreenLevel = 0;
    bool showScreen = true;
    bool isSelected = false;
    bool oneDayEnd = false;
    engine::Ref<LevelMainUIView> levelMainUIView;
    engine::Ref<GuideView> levelGuideView;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    void AddCompleteLevel(int index);
    // The next level to offer after index (the map's next main level in the level-list variant).
    int GetNextLevel(int index) const;
    void SaveData();
    void LoadData();

    void ShowScreen(std::function<void(bool)> pEnd);
    void RedDot();
    void OnStateChanged(Game::GameManager::State state, Game::GameManager::State oldState);
    void ShowLevelScreen(bool isShow);
    void CloseLevelScreen();
    void OnLevelsButton();
    void OnLevelFailed(int level);
    bool UnLockVip() const;
    void ShowVipUnlock();
    void AddVipRvComplete(int value);
    bool VipRvComplete() const;
    bool IsVipLevel(int index) const;
    std::string GetMissionStartedType(const std::string& missionStartedType);

    // A menu popup of its own (the daily calendar, the offline earnings, the lucky box, shown or about
    // to be) is up: the level screen waits.
    static bool MenuPopupUp();

private:
    void ShowLevelsButton(bool on);
    // Takes the level-list guide down; followed: the player did what it asked, so it never returns.
    void CloseGuide(bool followed);
    // The menu's Play buttons reach the record through these.
    void InstallMenuHooks();
    engine::Coroutine OpenWhenFree(float delay);
    bool levelJustEnded_ = false;
    bool subscribed_ = false;
};
