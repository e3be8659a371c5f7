#pragma once
// Turns the colour chosen in either strip into the spray brush's colour, mode and radius.

#include "engine/core/Component.h"

class BrushItem;
class DragPaint;
class ItemWidget;
class ItemsFiller;

enum class EToggleType { Normal = 0, Glitter = 1 };

class BrushSelector : public engine::Component {
public:
    engine::Ref<ItemsFiller> selector;
    engine::Ref<ItemsFiller> selector_Glitter;
    engine::Ref<DragPaint> brush;
    bool bounceOnSelection = true;
    bool showMaskOnSelection = true;
    bool resetPositionOnSelection = true;
    float globalBrushRadiusScale = 1.f;
    BrushItem* brushItem = nullptr;
    EToggleType _brushType = EToggleType::Normal;

    void Awake() override;
    void Start() override;

    void SetBrushType(EToggleType type);
    void RefreshBrush();
    void OnSelectedNormal(bool userSelection, bool fromDrag, ItemWidget* widget);
    void OnSelectedGlitter(bool userSelection, bool fromDrag, ItemWidget* widget);
    void OnSelected(bool userSelection, bool fromDrag, ItemWidget* widget);

private:
    // Hides the spray brush, then takes up the colour the tab's strip shows as picked, if any.
    void PutAwayBrush();
};
