#pragma once
// The picture of the wanted piece: held by the customer and shown on the studio boards. Notepad portraits
// carry a raw image; board portraits a renderer.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

namespace Game {

class Portrait : public engine::Component {
public:
    engine::Ref<engine::ui::RawImage> rawImage;
    engine::Ref<engine::ui::Image> borderImage;
    engine::Ref<engine::Renderer> image;
    std::vector<engine::Ref<engine::Renderer>> border;
    std::string portraitMaterialTexture = "_MainTex";
    std::string portraitMaterialColor = "_Color";

    void InitWith(engine::Texture2D* texture, const engine::Color& borderColor);
    bool HasRawImage() const { return rawImage.Get() != nullptr; }
};

}  // namespace Game
