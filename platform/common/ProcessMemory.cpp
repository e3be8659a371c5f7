/*
 * Reads the process's resident memory from /proc on Linux and reports none on other systems.
 */
#include "platform/common/ProcessMemory.h"

#include <cstdio>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {

std::optional<size_t> ResidentBytes() {
#if defined(__linux__)
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return std::nullopt;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (read != 2) return std::nullopt;
    // The second field counts pages: 500 pages of 4096 bytes are 2048000 bytes.
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
#else
    return std::nullopt;
#endif
}

}  // namespace engine
