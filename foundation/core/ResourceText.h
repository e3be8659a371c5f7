#pragma once
// Reads a text or binary resource by its resource path ("lockit/global", "json/Language").

#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Core {

// The resource's bytes, or nullopt when there is no such resource.
std::optional<std::string> LoadResourceText(std::string_view path);

}  // namespace Ostrel::Core
