#pragma once
// Pictures of catalogue models for the item strip: the model drawn by our renderer into an off-screen
// texture, framed to fit, lit from the front, on a transparent background.

#include <memory>
#include <string>

namespace engine {
class GameObject;
class RenderDevice;
class Texture2D;
}  // namespace engine
class ModelItem;

class ThumbnailRenderer {
public:
    // A size x size picture of the object's renderers seen from a three-quarter front view; null when
    // there is no device or nothing to draw. The object's layer is changed for the shot.
    static std::shared_ptr<engine::Texture2D> Render(engine::GameObject* model, int size,
                                                     engine::RenderDevice& device);
    // Instantiates the item from its bundle, renders it and writes "<name>_thumb.png" beside the bundles.
    static bool Write(const ModelItem& item, int size, engine::RenderDevice& device);

    // The layer only the thumbnail camera draws.
    static constexpr int kLayer = 30;
};
