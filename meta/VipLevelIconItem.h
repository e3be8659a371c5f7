#pragma once
// A VIP level on the paged selection: locked until its unlock screen has been shown, then behind one
// video, then open.

#include "meta/LevelIconItem.h"

class VipLevelIconItem : public LevelIconItem {
public:
    engine::Ref<engine::GameObject> unLock;
    engine::Ref<engine::GameObject> rv;

    void UpdateState() override;
    void OnClick() override;
    bool VideoPending() const { return videoPending_; }

private:
    // A video asked for and not answered: further taps ask for no second one.
    bool videoPending_ = false;
};
