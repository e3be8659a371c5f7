/*
 * Saves a texture's pixels as a PNG, loads such a file back and removes folders, reporting a
 * failed save or load through the log and an empty result.
 */
#include "steps/sculpting/clay/TextureToFileUtility.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

std::string TextureToFileUtility::SaveTextureToFile(const engine::Texture* texture, const std::string& path) {
    if (!texture) {
        engine::Log::Error("Texture is null");
        return "";
    }
    // The pixels go into a new texture because the source is const and may be a render target,
    // while the encoding below is done on a Texture2D.
    auto copy = std::make_shared<engine::Texture2D>(texture->GetWidth(), texture->GetHeight());
    if (auto* t2 = dynamic_cast<const engine::Texture2D*>(texture)) {
        copy->SetPixels32(t2->GetPixels32());
    } else if (auto* rt = dynamic_cast<const engine::RenderTexture*>(texture)) {
        // The render target's last read-back; a target never read back has no pixels yet.
        if (rt->CpuPixels().size() == static_cast<size_t>(rt->GetWidth()) * rt->GetHeight())
            copy->SetPixels32(rt->CpuPixels());
    } else {
        engine::Log::Error("Texture is not a Texture2D or RenderTexture");
        return "";
    }
    const std::vector<uint8_t> png = copy->EncodeToPNG();
    // A bare file name has no parent, which leaves this empty and skips the folder step;
    // "pieces/a/paint.png" gives "pieces/a".
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The order matters: nothing is created on disk when encoding gave no bytes, and the folder
    // must exist before the file is written.
    if (png.empty() || (!folder.empty() && !engine::File::CreateDirectory(folder)) ||
        !engine::File::WriteAtomic(path, std::span<const uint8_t>(png))) {
        engine::Log::Error("Texture could not be saved to: " + path);
        return "";
    }
    engine::Log::Info("Texture saved to: " + path);
    return path;
}

std::shared_ptr<engine::Texture2D> TextureToFileUtility::LoadTextureFromFile(const std::string& path) {
    // A missing file and a failed read both leave this empty, so they share one error message.
    auto bytes = engine::File::Exists(path) ? engine::File::ReadAllBytes(path) : std::nullopt;
    if (!bytes) {
        engine::Log::Error("Texture file not found at: " + path);
        return nullptr;
    }
    auto tex = std::make_shared<engine::Texture2D>(2, 2);
    // On failure the caller gets null, not the 2 by 2 starting texture.
    if (!tex->LoadImage(std::span<const uint8_t>(*bytes))) {
        engine::Log::Error("Texture file does not decode: " + path);
        return nullptr;
    }
    return tex;
}

void TextureToFileUtility::DeleteFolder(const std::string& path) {
    // Deleting a folder that does not exist does nothing, and the outcome of a deletion is not
    // reported.
    if (engine::File::DirectoryExists(path)) engine::File::DeleteDirectory(path);
}
