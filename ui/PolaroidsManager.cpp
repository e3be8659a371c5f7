/*
 * Keeps a star count in PlayerPrefs and a JPEG in the persistent data folder for a saved level.
 * SavePolaroid copies the render target with ReadBack and hands the copy to SavePicture;
 * LoadPolaroid brings both halves back. The halves are independent: HasPolaroid asks only for the
 * star key, so a level can have stars and no picture. Saving needs an instance for its JPEG
 * quality, while loading and deleting are static.
 */
#include "ui/PolaroidsManager.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

void PolaroidsManager::Awake() {
    if (inst && inst != this) {
        engine::Log::Error("There is another PolaroidsManager in the scene!");
        engine::Destroy(inst->GetGameObject());
    }
    inst = this;
}

void PolaroidsManager::OnDestroy() {
    // Only the current instance clears the pointer, so one that was replaced in Awake cannot wipe
    // out its successor.
    if (inst == this) inst = nullptr;
}

bool PolaroidsManager::HasPolaroid(int level) {
    return engine::PlayerPrefs::HasKey(GetSaveKey(level));
}

std::string PolaroidsManager::GetPolaroidJpgFilename(int level) {
    return engine::Paths::Combine(engine::Paths::PersistentDataPath(),
                                  "pol_" + std::to_string(level) + ".jpg");
}

std::shared_ptr<engine::Texture2D> PolaroidsManager::ReadBack(engine::RenderTexture* texture) {
    if (!texture) return nullptr;
    const int w = texture->GetWidth(), h = texture->GetHeight();
    // The previous target is remembered and put back after the copy, so rendering that was under
    // way keeps its target.
    engine::RenderTexture* active = engine::RenderTexture::GetActive();
    engine::RenderTexture::SetActive(texture);
    auto picture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    picture->ReadPixels({0, 0, w, h}, 0, 0);
    picture->Apply();
    engine::RenderTexture::SetActive(active);
    return picture;
}

void PolaroidsManager::SavePolaroid(engine::RenderTexture* texture, int level, int stars) const {
    // A null target gives a null picture; SavePicture then still stores the stars and logs the
    // error.
    SavePicture(ReadBack(texture).get(), level, stars);
}

void PolaroidsManager::SavePicture(const engine::Texture2D* picture, int level, int stars) const {
    engine::PlayerPrefs::SetInt(GetSaveKey(level), stars);
    engine::PlayerPrefs::Save();
    if (!picture) {
        engine::Log::Error("Polaroid of level {}: no picture to save", level);
        return;
    }
    const std::vector<uint8_t> jpg = picture->EncodeToJPG(polaroidJpgQuality);
    if (jpg.empty() || !engine::File::WriteAtomic(GetPolaroidJpgFilename(level), jpg))
        engine::Log::Error("Polaroid of level {} could not be written to {}", level,
                           GetPolaroidJpgFilename(level));
}

std::shared_ptr<engine::Texture2D> PolaroidsManager::LoadPolaroid(int level, int& stars) {
    // Set before any early return, so the caller has a count even when no picture comes back; a
    // missing key gives 0.
    stars = engine::PlayerPrefs::GetInt(GetSaveKey(level), 0);
    const std::string path = GetPolaroidJpgFilename(level);
    std::error_code ec;
    // With an error code, exists answers false on failure instead of throwing, so an unreadable
    // path counts as no picture.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    auto tex = std::make_shared<engine::Texture2D>(4, 4);
    const auto bytes = engine::File::ReadAllBytes(path);
    if (!bytes || !tex->LoadImage(*bytes)) {
        engine::Log::Error("Polaroid of level {} could not be read from {}", level, path);
        return nullptr;
    }
    return tex;
}

// Removes the JPEG files of levels 0 to numberOfLevels - 1 and leaves the preferences untouched.
// Levels without a file are skipped, and the first file that cannot be removed ends the loop.
void PolaroidsManager::DeleteAll(int numberOfLevels) {
    for (int i = 0; i < numberOfLevels; ++i) {
        const std::string path = GetPolaroidJpgFilename(i);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        if (!std::filesystem::remove(path, ec) || ec) {
            engine::Log::Error("Polaroid {} could not be deleted: {}", path, ec.message());
            return;
        }
    }
}

ENGINE_TYPE(PolaroidsManager, "PolaroidsManager", engine::Component) {
    t.Field("polaroidJpgQuality", &PolaroidsManager::polaroidJpgQuality);
}
