#pragma once
// nlohmann-json helpers that report errors instead of throwing.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine::Json {

using Value = nlohmann::json;
using Ordered = nlohmann::ordered_json;  // keeps key insertion order (saved records with a fixed order)

// Documents nested deeper than this are refused (keeps every later walk shallow).
inline constexpr int kMaxDepth = 256;

// Parses text; on failure returns nullopt and, when error is given, a one-line reason. Never throws.
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);
std::optional<Ordered> ParseOrdered(std::string_view text, std::string* error = nullptr);

// Reads and parses a file; a missing file is an error too ("file not found: <path>").
std::optional<Value> LoadFile(const std::string& path, std::string* error = nullptr);
std::optional<Ordered> LoadFileOrdered(const std::string& path, std::string* error = nullptr);

// Serialises (compact when indent < 0) and writes atomically. False (logged) on failure.
bool SaveFile(const std::string& path, const Value& value, int indent = -1);
bool SaveFile(const std::string& path, const Ordered& value, int indent = -1);

// Serialises without throwing: invalid UTF-8 in strings is replaced.
std::string Dump(const Value& value, int indent = -1);
std::string Dump(const Ordered& value, int indent = -1);

// The double with the float's shortest text, so saved floats print as "0.1" rather than
// "0.10000000149011612" and read back (cast to float) to the same bits. NaN and infinities give 0.
double FromFloat(float value);

// Typed read of one value: def when it is missing or of another type. Numbers convert between int and
// float kinds; bools do not convert to numbers.
template <class T, class J>
T As(const J& v, const T& def) {
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.template get<bool>() : def;
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                auto u = v.template get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return def;
                return static_cast<T>(u);
            }
            auto i = v.template get<int64_t>();
            if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                return def;
            return static_cast<T>(i);
        }
        if (v.is_number_float()) {
            double d = v.template get<double>();
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())))
                return def;
            return static_cast<T>(d);
        }
        return def;
    } else if constexpr (std::is_floating_point_v<T>) {
        return v.is_number() ? v.template get<T>() : def;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.is_string() ? v.template get<std::string>() : def;
    } else {
        try {
            return v.template get<T>();
        } catch (...) {
            return def;
        }
    }
}

// Typed read of obj[key]: def when obj is not an object, the key is missing or of another type.
template <class T, class J>
T Get(const J& obj, std::string_view key, const T& def) {
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    return As<T>(*it, def);
}
template <class J>
std::string Get(const J& obj, std::string_view key, const char* def) {
    return Get<std::string>(obj, key, std::string(def));
}

}  // namespace engine::Json
