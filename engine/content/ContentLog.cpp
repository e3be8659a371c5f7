#include "engine/content/ContentLog.h"

#include <cstdio>

namespace engine::detail {

void ContentLogError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}
void ContentLogInfo(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
}

}  // namespace engine::detail
