#pragma once
// One colour of the brush strip: the swatch (or the eraser look), glitter badges and the group's lock.

#include "engine/core/Component.h"
#include "game/items/BrushGroups.h"
#include "game/items/ItemWidget.h"

namespace engine::ui {
class Image;
}
class BrushItem;
class LockWidget;

class BrushItemWidget : public ItemWidget {
public:
    struct BrushSettings {
        engine::Ref<engine::ui::Image> background;
        engine::Ref<engine::ui::Image> brush;
        engine::Ref<engine::ui::Image> selected;
        engine::Ref<engine::GameObject> glitter;
        void SetVisible(bool visible);
        void ShowSelected(bool visible);
    };

    static constexpr float brushColorMultiplier = 1.1f;

    BrushSettings brush;
    BrushSettings eraser;
    engine::Ref<engine::GameObject> glitter;
    engine::Ref<engine::GameObject> brush_glitter;
    engine::Ref<LockWidget> lockWidget;
    BrushItem* brushItem = nullptr;
    const BrushGroups::BrushGroup* group = nullptr;

    // How hard a tap on a locked colour shakes its lock, so the tap never goes unanswered.
    static constexpr float lockedTapPunch = 0.3f;
    static constexpr float lockedTapSeconds = 0.35f;

    void Awake() override;
    bool CanHandle(const Item* item) const override;
    void SetItem(Item* item) override;
    void SetSelected(bool selected, bool force) override;
    void SetGlitter(bool value) override { SetBrushGlitter(value); }
    void SetBrushGlitter(bool value) { m_isBrushGlitter = value; }
    bool IsBrushGlitter() const { return m_isBrushGlitter; }
    // Locked by its lock badge: neither open nor open for purchase.
    bool IsLocked() const;

private:
    void AnswerLockedTap();

    bool m_isBrushGlitter = false;
};
