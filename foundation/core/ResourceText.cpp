#include "foundation/core/ResourceText.h"

#include <array>

#include "engine/content/Content.h"

namespace Ostrel::Core {

std::optional<std::string> LoadResourceText(std::string_view path) {
    if (path.empty()) return std::nullopt;
    static constexpr std::array<std::string_view, 6> kExtensions = {"",      ".txt",   ".csv",
                                                                    ".json", ".bytes", ".asset"};
    for (auto ext : kExtensions) {
        const std::string relative = std::string(path) + std::string(ext);
        auto file = engine::Content::JoinInside(engine::Content::ResourcesDir(), relative);
        if (!file) return std::nullopt;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*file, ec)) continue;
        if (auto text = engine::Content::ReadFile(*file)) return text;
    }
    return std::nullopt;
}

}  // namespace Ostrel::Core
