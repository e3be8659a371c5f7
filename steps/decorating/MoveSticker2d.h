#pragma once
// The move handle inside a placed sticker: a press selects the sticker, a drag slides it over the piece,
// and a release off the piece throws it away.

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class DecalProjector;
}

class MoveSticker2d : public engine::Component,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler,
                      public engine::ui::IPointerClickHandler {
public:
    bool drag = false;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    engine::DecalProjector* Decal();
    engine::Ref<engine::DecalProjector> decal;
};
