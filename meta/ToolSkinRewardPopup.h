/*
 * Declares the offer's state and its two claim paths; Create is the way in, since it runs Init
 * before the popup's Start reads rv.
 */
#pragma once
// A single tool skin offered: claimed for free or after a video, or skipped.

#include <functional>

#include "meta/MetaPopup.h"
#include "meta/ToolSkinModel.h"

class ToolSkinRewardPopup : public engine::Component {
public:
    engine::Ref<engine::ui::RawImage> toolSkinImage;
    engine::Ref<engine::ui::Text> toolSkinNameText;
    engine::Ref<engine::GameObject> claimGroup, rvClaimGroup;
    engine::Ref<engine::ui::Button> claimBtn, rvClaimBtn, skipBtn;
    // Set by the opener after Create returns. It is told nothing about the outcome, so check the
    // model to learn whether the skin was taken.
    std::function<void()> OnClosePopup;

    static ToolSkinRewardPopup* Create(ToolSkinType type, bool rv, engine::Transform* parent);
    void Init(ToolSkinType type, bool rv);
    void Start() override;
    void OnClaimBtnClick();
    void OnRvClaimBtnClick();
    void OnSkipBtnClick() { ClosePopup(); }
    void ClosePopup();

private:
    ToolSkinType toolSkinType = ToolSkinType::None;
    bool rv = false;
    bool closed_ = false;
};
