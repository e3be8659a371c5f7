/*
 * Turns a resource lookup into an optional string, so a missing resource stays distinct from one
 * whose text is empty.
 */
#include "foundation/core/ResourceText.h"

#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"

namespace Ostrel::Core {

std::optional<std::string> LoadResourceText(std::string_view path) {
    if (path.empty()) return std::nullopt;
    const auto* asset = engine::Resources::Load<engine::TextAsset>(path);
    if (asset == nullptr) return std::nullopt;
    return asset->GetText();
}

}  // namespace Ostrel::Core
