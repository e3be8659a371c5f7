#pragma once
// One named value of an enum, as the parser looks names up.

#include <string_view>

namespace Ostrel::Core {

template <class T>
struct EnumMember {
    std::string_view name;
    T value;
};

}  // namespace Ostrel::Core
