#pragma once
// One entry of an item strip: selection marker, bounce, shadows and (for lockable items) a lock badge.

#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/items/Item.h"

namespace engine::ui {
class Button;
}

class ItemWidget : public engine::Component {
public:
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::ui::Button> button;
    bool hideShadowWhenSelected = true;
    engine::Vec3 bouncePunch{0.05f, 0.05f, 0.05f};
    float bouncePunchDuration = 0.15f;
    int bounceVibrato = 3;
    float bounceElasticity = 0.5f;
    // Kept for the templates; the strip does not read it.
    float dragMinYDelta = 0.02f;
    bool handleLocking = true;
    engine::Event<ItemWidget*> OnTapped;

    void Awake() override;
    void OnDisable() override;

    virtual bool CanHandle(const Item* item) const = 0;
    virtual void SetItem(Item* item);
    virtual void SetSelected(bool sel, bool force);
    // Brush widgets paint glitter; the others ignore it.
    virtual void SetGlitter(bool) {}
    void SetShadowsEnabled(bool enable, engine::GameObject* toSkip);
    void Bounce();
    void Init();
    Item* GetItem() const { return item; }
    bool isWidgetSelected() const { return isSelected; }

protected:
    bool isSelected = false;

private:
    Item* item = nullptr;
    engine::Vec3 defaultScale{1.f};
};
