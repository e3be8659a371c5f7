#pragma once
// Where content errors go.

#include <string>

namespace engine::detail {

void ContentLogError(const std::string& line);
void ContentLogInfo(const std::string& line);

}  // namespace engine::detail
