#pragma once
// The offer to play a newly unlocked playing method or branch level at once.

#include <functional>

#include "engine/core/Component.h"

class LevelItemView;
class OstrelButton;
namespace engine::ui {
class RawImage;
class Text;
}  // namespace engine::ui

class LevelTryItPop : public engine::Component {
public:
    engine::Ref<engine::ui::RawImage> levelIcon;
    engine::Ref<OstrelButton> tryItButton;
    engine::Ref<OstrelButton> noNeedButton;
    engine::Ref<engine::ui::Text> titleTxt;
    engine::Ref<engine::ui::Text> descTxt;
    // The price of a branch level: video or coins, and the player's coins.
    engine::Ref<engine::GameObject> rv_root;
    engine::Ref<engine::GameObject> cost_root;
    engine::Ref<engine::ui::Text> cost_text;
    engine::Ref<engine::ui::Text> allCurrencyTxt;

    engine::Ref<LevelItemView> levelItemView;
    std::function<void(bool)> EnterLevelCallBack;
    bool isEnterSuccess = false;

    static LevelTryItPop* Create();
    static LevelTryItPop* CreateBranch();
    void Start() override;
    void OnDestroy() override;
    void ShowPop(LevelItemView* item, std::function<void(bool)> OnEnterAction);
    void OnClickTryItBtn();
    void OnClickNoNeedBtn();
    void ClosePop();

private:
    void SetInfo(LevelItemView* item);
    bool closed_ = false;
};
