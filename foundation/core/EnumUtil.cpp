/*
 * Flattens a reflected enum into alternating names and decimal texts, so a member Ok = 3 adds "Ok"
 * and "3".
 */
#include "foundation/core/EnumUtil.h"

#include "engine/core/Reflection.h"

namespace Ostrel::Core {

void EnumUtil::CollectMembers(const std::type_info& type, std::vector<std::string>& out) {
    const engine::EnumInfo* info = engine::Reflection::EnumOf(type);
    if (info == nullptr) return;
    for (const auto& [name, value] : info->values) {
        out.push_back(name);
        out.push_back(std::to_string(value));
    }
}

}  // namespace Ostrel::Core
