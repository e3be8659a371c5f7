#pragma once
// Editor display marker for a flags field; it changes nothing at run time.

#include <string>
#include <utility>

namespace Ostrel::Core {

struct EnumFlagAttribute {
    EnumFlagAttribute() = default;
    explicit EnumFlagAttribute(std::string name) : DisplayName(std::move(name)) {}
    std::string DisplayName;
};

}  // namespace Ostrel::Core
