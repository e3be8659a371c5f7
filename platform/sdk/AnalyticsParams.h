#pragma once
// Parameters of an analytics event: string keys with int, bool, string or null values, in the order they
// were added.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::nullptr_t, int32_t, bool, std::string>;

class AnalyticsParams {
public:
    using Item = std::pair<std::string, AnalyticsValue>;

    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<Item> items);

    // A key set again keeps its place and takes the new value.
    void Set(std::string key, AnalyticsValue value);
    void Set(std::string key, const char* value) { Set(std::move(key), AnalyticsValue(std::string(value))); }
    void Set(std::string key, int value) { Set(std::move(key), AnalyticsValue(static_cast<int32_t>(value))); }
    const AnalyticsValue* Get(std::string_view key) const;
    bool Contains(std::string_view key) const { return Get(key) != nullptr; }
    bool Remove(std::string_view key);

    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // "True"/"False" for bools, "null" for a null value, the number or the text otherwise.
    static std::string ValueText(const AnalyticsValue& v);

private:
    std::vector<Item> items_;
};

}  // namespace engine
