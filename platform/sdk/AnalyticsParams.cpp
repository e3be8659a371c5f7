/*
 * Keeps event parameters in a vector searched from the front, so insertion order survives, and
 * keys stay unique because additions go through Set.
 */
#include "platform/sdk/AnalyticsParams.h"

#include <algorithm>

namespace engine {

AnalyticsParams::AnalyticsParams(std::initializer_list<Item> items) {
    // Going through Set makes a repeated key in the list collapse to one item with the last value.
    for (auto& i : items)
        Set(i.first, i.second);
}

void AnalyticsParams::Set(std::string key, AnalyticsValue value) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.first == key; });
    if (it != items_.end()) {
        it->second = std::move(value);
    } else {
        items_.emplace_back(std::move(key), std::move(value));
    }
}

// The pointer leads into the vector, so adding or removing a key can invalidate it.
const AnalyticsValue* AnalyticsParams::Get(std::string_view key) const {
    for (auto& i : items_) {
        if (i.first == key) return &i.second;
    }
    return nullptr;
}

bool AnalyticsParams::Remove(std::string_view key) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.first == key; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

std::string AnalyticsParams::ValueText(const AnalyticsValue& v) {
    // One overload per alternative, so a bool isn't printed as a number.
    struct Visitor {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace engine
