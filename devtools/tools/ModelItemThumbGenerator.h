#pragma once
// Frames each model item for its thumbnail: centred on the world origin and scaled to fill the camera's
// view inside a margin, with a per-tag turn and extra scale.

#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

class ModelItem;
namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

class ModelItemThumbGenerator : public engine::Component {
public:
    struct Offset {
        std::string tag;
        engine::Vec3 eularAngles{0.f};
        float scale = 1.f;
    };

    engine::Ref<engine::RenderTexture> renderTexture;
    std::string thumbSuffix = "_thumb";
    std::string altThumbSuffix = "_Thumb";
    engine::Ref<engine::Camera> cam;
    float margin = 0.2f;
    std::vector<Offset> tagOffsets;
    std::vector<engine::Ref<ModelItem>> modelItems;
    std::vector<engine::Ref<ModelItem>> IgnorItems;

    int currentIndex = 0;
    int nextIndex = 0;
    engine::Ref<engine::GameObject> currentObject;
    std::string currentName, currentPath;
    engine::Ref<engine::Transform> currentTemp;
    engine::Bounds currentBounds;

    // Starts from the first renderer's bounds and takes in every other renderer under the object.
    static engine::Bounds GetObjectBounds(engine::GameObject* go);
    void SetObjetSizeToFitViewport(engine::GameObject* go, const engine::Bounds& bounds);
    engine::Vec2 GetViewportSize() const;
    void ApplyTagOffsets();
    void StartExportAll(engine::Coroutine sequence);
};
