#pragma once
// The photo every finished level leaves: its star count in the preferences and the picture as a JPEG
// in the data folder.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine

class PolaroidsManager : public engine::Component {
public:
    static inline PolaroidsManager* inst = nullptr;
    int polaroidJpgQuality = 80;

    void Awake() override;
    void OnDestroy() override;

    static std::string GetSaveKey(int level) { return "nst_" + std::to_string(level); }
    static bool HasPolaroid(int level);
    static std::string GetPolaroidJpgFilename(int level);
    // The stars stay stored even when the picture cannot be written.
    void SavePolaroid(engine::RenderTexture* texture, int level, int stars) const;
    void SavePicture(const engine::Texture2D* picture, int level, int stars) const;
    // The render copied into a plain texture: it outlives the render target and a lost GPU context.
    static std::shared_ptr<engine::Texture2D> ReadBack(engine::RenderTexture* texture);
    static std::shared_ptr<engine::Texture2D> LoadPolaroid(int level, int& stars);
    static void DeleteAll(int numberOfLevels);
};
