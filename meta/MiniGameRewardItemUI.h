#pragma once
// One lucky box: closed with a free or a video button, then open with its coins or item.

#include "engine/core/Component.h"
#include "meta/MiniGameRewardUI.h"

class MiniGameRewardItemUI : public engine::Component {
public:
    engine::Ref<MiniGameRewardUI> owner;

    void Awake() override;
    void Show();
    void FreshButtonState(int openedCount);
    void ClickOpen();
    void ClickRvButton();
    bool IsOpened() const { return opened_; }

private:
    engine::GameObject* Part(const char* path) const;
    bool opened_ = false;
};
