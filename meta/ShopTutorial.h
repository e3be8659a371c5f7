#pragma once
// The one-time tour of the studio shop on the tutorial day: a hand on the menu's shop button, then on the
// shop's three upgrades one after another, then on the back button. Each highlighted button is lifted
// above the dimming while the hand points at it.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

class ShopTutorial : public engine::Component {
public:
    static constexpr int kSteps = 3;
    static constexpr const char* kShownKey = "ShowTurorialShop";

    engine::Ref<engine::GameObject> buttonPanel, shopPanel;
    engine::Ref<engine::Transform> mask, old;
    engine::Ref<engine::ui::RectTransform> hand;
    std::vector<engine::Ref<engine::GameObject>> tips;
    std::vector<engine::Ref<engine::ui::RectTransform>> buttons;
    std::vector<engine::Vec2> handPosition;
    engine::Ref<engine::Transform> backButton;
    // The highlighted button of the menu overlay, and the shop's back button, while the tour runs.
    engine::Ref<engine::ui::Button> shopButton, backTap;
    // Told true on every Next; the menu's chain ends on the first.
    std::function<void(bool)> OnClose;

    static ShopTutorial* Find();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Starts the tour: the hand on the menu's shop button.
    void Begin();
    void SetButton();
    void OpenShop();
    void Next();
    void NextClose();
    void Close();
    int Number() const { return number; }

private:
    void Show(engine::GameObject* go, bool on);
    void PutBackButtonBack();
    // Takes the tour off the screen, lent buttons back, without ending it for good.
    void PutAway();
    // Gone for good once the switch is off or the first days are over.
    void DropWhenPast();
    int number = -1;
    engine::Vec2 handHome{0.f, 0.f};
    // The hand's own anchors point at the menu's button; on the shop's steps it takes the anchors of the
    // buttons' home, so its places keep to them on any screen height.
    engine::Vec2 handHomeMin{0.5f, 0.5f}, handHomeMax{0.5f, 0.5f};
    void PlaceHand(const engine::Vec2& min, const engine::Vec2& max, const engine::Vec2& at);
    engine::Ref<engine::Transform> backHome;
    int backSibling = 0;
};
