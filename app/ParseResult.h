#pragma once
// The flags as read from the command line, or why they were not understood.

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

struct ParseResult {
    AppOptions options;
    std::string error;  // non-empty: the flags were not understood
};

ParseResult ParseArgs(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
