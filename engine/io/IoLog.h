#pragma once
// Logging seam of the storage layer: one place to route io messages to the engine log.

#include <string_view>

namespace engine::io_detail {

void LogError(std::string_view message);
void LogWarning(std::string_view message);

}  // namespace engine::io_detail
