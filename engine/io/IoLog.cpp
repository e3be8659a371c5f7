#include "engine/io/IoLog.h"

#include <cstdio>

namespace engine::io_detail {

void LogError(std::string_view message) {
    std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
}

void LogWarning(std::string_view message) {
    std::fprintf(stderr, "[warning] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace engine::io_detail
