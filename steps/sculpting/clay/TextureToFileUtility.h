#pragma once
// PNG files of the stored pieces' paint, and their folders.

#include <memory>
#include <string>

namespace engine {
class Texture;
class Texture2D;
}  // namespace engine

class TextureToFileUtility {
public:
    // The path written, or an empty text (logged) for no texture or one of another kind.
    static std::string SaveTextureToFile(const engine::Texture* texture, const std::string& path);
    // None (logged) for a missing or undecodable file.
    static std::shared_ptr<engine::Texture2D> LoadTextureFromFile(const std::string& path);
    static void DeleteFolder(const std::string& path);
};
