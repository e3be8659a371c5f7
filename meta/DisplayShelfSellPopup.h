#pragma once
// Selling one shelf piece: its picture and price, sold once or three times over after a video, with
// arrows to the other occupied slots.

#include "meta/MetaPopup.h"

class DisplayShelfSellPopup : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BackBtn;
    engine::Ref<engine::ui::Button> SellBtn;
    engine::Ref<engine::ui::Button> SellX3Btn;
    engine::Ref<engine::ui::RawImage> itemIcon;
    engine::Ref<engine::ui::Button> leftBtn;
    engine::Ref<engine::ui::Button> rightBtn;
    engine::Ref<engine::ui::Text> priceText;
    int slotIndex = 0;

    static DisplayShelfSellPopup* Create(engine::Transform* parent, int slotIndex);
    void SetData(int slot);
    void Start() override;
    void Sell(int multiple);
    void Move(int step);
    void Close();

private:
    bool sold_ = false;
    bool closed_ = false;
};
