#pragma once
// The content root and the folders and files under it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/StringCase.h"

namespace engine {

class Content {
public:
    // Overrides the root (the app's --content). An empty path goes back to the default search.
    static void SetRoot(const std::filesystem::path& root);
    // The folder given to SetRoot, else "content" beside the executable, else GAME_SOURCE_DIR/content.
    static std::filesystem::path Root();
    static std::filesystem::path ScenesDir() { return Root() / "scenes"; }
    static std::filesystem::path ResourcesDir() { return Root() / "resources"; }
    static std::filesystem::path StreamingDir() { return Root() / "streaming"; }
    // Where asset bundles live: <streaming>/AssetBundles/android.
    static std::filesystem::path BundlesDir() { return StreamingDir() / "AssetBundles" / "android"; }

    // base/relative when relative stays inside base: no ".." part, no absolute path, no symbolic link
    // that leads out of base. nullopt (logged) otherwise. Every path built from content or saves goes
    // through here.
    static std::optional<std::filesystem::path> JoinInside(const std::filesystem::path& base,
                                                           std::string_view relative);
    // The whole file, or nullopt when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // A path shown in errors: relative to the root when it lies inside it.
    static std::string Display(const std::filesystem::path& file);

    // A content error the game could not play past (a level that does not load): logged, and remembered
    // so that a bounded run ends with a failing exit code.
    static void ReportFatalError(const std::string& message);
    static bool HadFatalError();
};

}  // namespace engine
