#pragma once
// The level map: a vertical scroll of main levels climbing up, branch levels stepping off to the sides,
// bars joining each level to the one before, and a cloud over the far end. Each opening plays the stars
// of the level just done, the cloud parting, new unlocks and the try-it offers, then points a hand at
// the current level when the player waits.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class LevelNode;
class LevelItemView;
class LevelCloundView;
class OstrelButton;
class HandTutorialView;
namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

class LevelMainUIView : public engine::Component {
public:
    static inline LevelMainUIView* Instance = nullptr;

    static inline engine::Event<> OnPlayMusic;
    static inline engine::Event<> OnStopMusic;
    static inline engine::Event<int> OnStarEffect;
    static inline engine::Event<> OnShowUnlockEffect;
    static inline engine::Event<> OnItemUnlockEffect;
    static inline engine::Event<int, bool, int> OnLevelCloundUnlockEvent;
    static inline engine::Event<std::string, int> ProcessesPopup;
    static inline engine::Event<std::string, int> ProcessesKeepOn;
    static inline engine::Event<std::string, int> ProcessesBreakOff;
    static inline engine::Event<int, int> CloudNewLevelSelection;
    static inline engine::Event<int, std::string> BranchNewLevelSelection;
    static inline engine::Event<int> IconNewLevelSelection;

    // Raises an event only when someone listens.
    template <class E, class... A>
    static void Raise(E& event, A&&... args) {
        if (event.HasSubscribers()) event.Invoke(std::forward<A>(args)...);
    }

    engine::Vec3 startPos{0.f, 200.f, 0.f};
    engine::Ref<engine::ui::RectTransform> contentRect;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> maskObj;
    engine::Ref<OstrelButton> homeButton;
    engine::Ref<engine::GameObject> particalEffect;

    engine::Ref<engine::Transform> progressParent;
    std::map<int, engine::Ref<LevelItemView>> levelItemDic;
    bool isLeft = false;
    float offsetX = 400.f;
    engine::Ref<LevelCloundView> cloundView;
    std::vector<engine::Ref<LevelItemView>> unlockAniList;
    std::vector<engine::Ref<LevelItemView>> unlockPopList;
    int cloundLockId = 0;
    float waitShowHandTime = 5.f;
    bool isShowTutorialHand = false;
    bool isPlayFinishAni = false;
    bool isShowedHand = false;
    bool isPlayEffect = false;

    static LevelMainUIView* Create();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowLevelUI();
    void ShowLevelItems();
    void UpdateLevelItem(int startIndex);
    LevelItemView* CreateLevelItemView(LevelNode* levelNode);
    void CreateBranchItem(LevelNode* levelNode);
    void CreateCloundItem(LevelItemView* target);
    void OnRefreshCloundPos();
    void UpdateScrollRectSize(bool isSetPos);
    void UpdateNewLevelItems();
    engine::Vec3 GetPreLevelPos(LevelItemView* itemView);
    void OnMainLevelUIMove();
    engine::Coroutine PlayCompleteAni();
    engine::Coroutine ShowUnlockPop();
    void ShowTutorialHand();
    void HideTutorialHand();
    void OnClickHomeButton();
    void PlayParticalEffect();
    void SetTouchEnable(bool isTouchEnable);
    // The blocker up, and down again after hideAfter seconds when that is above 0.
    void ShowBlocker(bool on, float hideAfter = 0.f);

    LevelItemView* Entry(int levelId) const;
    HandTutorialView* Hand() const { return handTutorialView.Get(); }

private:
    float ViewportHeight() const;
    engine::Ref<HandTutorialView> handTutorialView;
};
