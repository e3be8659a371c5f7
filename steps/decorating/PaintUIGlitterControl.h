#pragma once
// The two tabs of the brush strip: plain colours and glitter. The glitter tab asks for a rewarded video
// the first time; the strip is laid out for the redesigned bars.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "steps/decorating/BrushSelector.h"

namespace engine::ui {
class Image;
class RectMask2D;
class RectTransform;
class Toggle;
}  // namespace engine::ui
class ItemsFiller;

class PaintUIGlitterControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_toggleGroup;
    engine::Ref<engine::ui::Toggle> m_normalMode, m_glitterMode;
    engine::Ref<engine::GameObject> m_glitterScrollRect, m_normalScrollRect;
    engine::Ref<engine::GameObject> m_rvButton;
    engine::Ref<engine::ui::Image> BottomHider;
    engine::Ref<engine::ui::RectMask2D> Mask2D;
    std::vector<engine::Ref<engine::ui::Image>> SelectorBGList;
    engine::Ref<ItemsFiller> itemFiller;
    engine::Ref<engine::ui::RectTransform> scrollRect;
    std::function<void(EToggleType)> OnToggleSwitch;
    bool m_needPlayRv = true;
    static inline bool Glitter_Spray_Open = false;

    void Start() override;
    void Init();
    void ShowGlitterControlLogic();
    void OnNormalValueChange(bool value);
    void OnGlitterValueChange(bool value);
    void HandleGlitterChange(bool value);
    void UIABTestInit();
    void ShowSelectorBG(int index);

private:
    void ShowTab(bool glitter);
    bool listening_ = false;
};
