#pragma once
// One level on the map: draws its state, price and stars, sits above the level before it with the bars
// that lead to it, enters its level when tapped (paying its coin or video price first), and plays its
// unlock and star shows.

#include <functional>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class LevelNode;
class LevelProgressBase;
class LevelMainUIView;
class OstrelButton;
namespace engine {
class Texture;
}
namespace engine::ui {
class RawImage;
class Text;
}  // namespace engine::ui

enum class ELevelBarType { Vertical = 0, Left = 1, Right = 2 };

class LevelItemView : public engine::Component {
public:
    float spacePosY = 60.f;
    float itemHeight = 260.f;
    float methodHeight = 100.f;
    // A locked level whose row asks for it shows its picture as a dark shape.
    engine::Color silhouetteColor{0.16f, 0.12f, 0.22f, 1.f};
    engine::Ref<engine::ui::RawImage> icon;
    engine::Ref<engine::ui::RawImage> bg;
    engine::Ref<engine::Texture> lockedSprite;
    engine::Ref<engine::Texture> unlockedSprite;
    engine::Ref<engine::GameObject> lockedObj;
    engine::Ref<engine::GameObject> completedObj;
    engine::Ref<engine::GameObject> unlockedObj;
    std::vector<engine::Ref<engine::GameObject>> starObjs;
    engine::Ref<OstrelButton> itemBtn;
    engine::Ref<engine::GameObject> rvObj;
    engine::Ref<engine::GameObject> coinObj;
    engine::Ref<engine::GameObject> timeObj;
    engine::Ref<engine::ui::Text> coinNum;
    engine::Ref<engine::ui::Text> debugId;
    engine::Ref<engine::GameObject> debugObj;
    engine::Ref<engine::GameObject> unlockEffect;

    std::function<engine::Vec3(LevelItemView*)> OnGetPreLevelPos;
    ELevelBarType progressBarType = ELevelBarType::Vertical;
    engine::Vec3 prePosition{0.f, 0.f, 0.f};
    engine::Ref<engine::Transform> progressPar;
    std::vector<engine::Ref<LevelProgressBase>> _progressViews;
    engine::Ref<LevelMainUIView> map;

    LevelNode* Data() const { return data_; }
    engine::Texture* IconSprite() const;
    bool IsLocked() const { return locked_; }

    static LevelItemView* Create(engine::Transform* parent);
    void Start() override;
    void OnDestroy() override;
    void SetData(LevelNode* data, engine::Transform* progressParent);
    void InitUI();
    void updateState();
    void UpdateLockUI();
    void ShowCompleteStarUI();
    void UpdateSilhoutteIcon(bool isLock);
    void SetItemPosition();
    float GetSpacePosY() const;
    void InitProgress();
    void OnClickEnterLevel();
    void EnterLevelCostOrRV(std::function<void(bool)> OnEnterCallback);
    // Shows the VIP unlock screen for the level at index when it is a VIP level not yet opened.
    bool OpenVipScreen(int index);
    void EnterLevel();
    engine::Coroutine PlayAni();
    engine::Coroutine PlayUnlockAni();

private:
    LevelProgressBase* AddBar(float below, bool underBars);
    LevelNode* data_ = nullptr;
    bool locked_ = true;
    // Taps are guarded on the game's own clock, which a changed device clock cannot set back.
    double lastClickTime_ = -1.0;
    bool videoPending_ = false;
};
