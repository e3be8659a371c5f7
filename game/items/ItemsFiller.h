#pragma once
// The item strip: the scroll list a step fills with catalogue items. Widgets are made one per frame;
// selections of locked items pass through a hook that may charge for them first.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/items/Item.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui
class DragInterceptor;
class ItemWidget;

class ItemsFiller : public engine::Component {
public:
    using SelectIntent = std::function<void(const std::string& shortName, std::function<void()> proceed,
                                            std::function<void(const std::string& reason)> fail)>;

    std::vector<engine::Ref<ItemWidget>> itemPrefabs, itemPrefabs1, itemPrefabs2, itemPrefabs3;
    engine::Ref<DragInterceptor> dragInterceptor;
    bool dragKeepSelection = false;
    bool bounceOnSelected = true;
    bool reselect = true;
    bool autoSelectFirst = true;
    engine::Vec3 itemsScale{1.f, 1.f, 1.f};
    int itemFillFrameWait = 1;
    // Set by the step; not owned.
    std::vector<Item*> items;
    bool hasItems = true;
    // Remote "newfirst": the filling steps list new items first.
    static inline bool NewFirst = false;
    // Kept for the templates; the strip does not read it.
    bool needGlitter = false;
    engine::Ref<engine::GameObject> TwoBody, TwoBody_Left, TwoBody_Right;
    std::vector<engine::Ref<engine::GameObject>> HideObjects;
    engine::Ref<engine::ui::RectTransform> FingerTip;

    static inline engine::Event<ItemsFiller*> OnGlobalFilled;
    engine::Event<bool, bool, ItemWidget*> OnSelected;
    engine::Event<> OnCancelledScroll;
    static inline engine::Event<bool, ItemWidget*> OnGlobalSelected;
    // Installed by the buy flow: decides whether a selection happens.
    static inline SelectIntent OnSelectIntent;
    // Installed by the steps above the strip.
    static inline std::function<bool()> GlowABTestSource;
    static inline std::function<bool()> CinematicAnimatingSource;
    static inline std::function<bool(const ItemsFiller*)> IsUnderPlacingStep;
    // Installed by the game controller: the running level's resource, none outside a level.
    static inline std::function<std::optional<std::string>()> LevelResourceSource;
    static inline std::function<void()> OnGlowClayChosen;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Fill();
    void Clear();
    void Select(ItemWidget* widget, bool userAction, bool fromDrag);
    void DoSelectionNow(ItemWidget* widget, bool userAction, bool fromDrag);
    void Remove(ItemWidget* widget);
    void EnableWidget(const Item* item);
    bool isEmpty() const;
    ItemWidget* GetSelected() const;
    const std::vector<engine::Ref<ItemWidget>>& GetWidgets() const { return widgets; }
    ItemWidget* GetWidgetAt(engine::Vec2 screenPosition) const;
    void CancelScrollRectDrag(engine::Vec2 start, engine::Vec2 current);
    void SetBrushGlitter(bool glitter) { m_isBrushGlitter = glitter; }
    bool HasEverSelected() const { return hasEverSelected; }
    void TwoBodyObjectControl();
    // The cinematic step's animation holds the picture strips still.
    static bool CinematicBlocksStrips();

private:
    engine::Coroutine FillSequence();
    // False ends the fill early.
    bool CreateWidget(Item* item);
    bool Skip(const std::string& shortName) const;
    void FinishFill();

    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<ItemWidget> selected;
    std::vector<engine::Ref<ItemWidget>> widgets;
    bool m_isBrushGlitter = false;
    engine::Vec2 defaultScrollRectPosition{0.f, 1.f};
    bool hasEverSelected = false;
};
