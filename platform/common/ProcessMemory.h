#pragma once
// What the running process holds in memory, for long-run checks and the debug tools.

#include <cstddef>
#include <optional>

namespace engine {

// Resident set size of this process in bytes; none where the system does not tell.
std::optional<size_t> ResidentBytes();

}  // namespace engine
