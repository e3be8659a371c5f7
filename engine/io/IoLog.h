#pragma once
// Logging seam of the storage layer: every io message goes through here to the engine log.

#include <string_view>

namespace engine::io_detail {

void LogError(std::string_view message);
void LogWarning(std::string_view message);

}  // namespace engine::io_detail
