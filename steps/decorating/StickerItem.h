/*
 * Declares the strip item, which takes presses and clicks from the UI but follows the drag itself
 * in Update. The creator sets sprite and then calls Init; Start fills in the decal template if
 * none was given.
 */
#pragma once
// One sticker of the strip: pressed and dragged onto the piece it becomes a decal there. Some are locked
// behind a rewarded video until watched.

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class DecalProjector;
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

class StickerItem : public engine::Component,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerClickHandler {
public:
    static constexpr const char* decalTemplatePath = "Stickers/StickerReciver";
    static constexpr const char* previewTemplatePath = "Stickers/SpriteTicker";

    engine::Ref<engine::Sprite> sprite;
    // Prefab for the placed decal, loaded from decalTemplatePath when empty.
    engine::Ref<engine::GameObject> DecalTemplate;
    int myID = 0;
    engine::Ref<engine::ui::Image> RootImg;
    engine::Ref<engine::ui::Image> MoveImg;
    engine::Ref<engine::GameObject> rvImage;
    bool t = false;
    bool isRv = false;
    // Set together with isRv; while true a press starts no drag.
    bool EnableDrag = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Init(int id);
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    bool IsDragging() const { return _HadDraged; }
    // The last sticker placed from this item, or null if none was placed or it is gone.
    engine::DecalProjector* GetLastDecal() const { return decal.Get(); }

private:
    void EndDrag();
    void Drop();
    // The preview under the finger, owned by this item.
    engine::Ref<engine::GameObject> _Sticker;
    bool _HadDraged = false;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::DecalProjector> decal;
};
