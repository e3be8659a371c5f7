#pragma once
// The one guarded way to read a content or outside JSON document: a size and depth limit before parsing,
// then typed reads that report a value of the wrong type or out of range with the file and JSON pointer
// ("content error: levels/Clay.json#/floats/_Gloss: expected a number") and fall back to a default.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine::JsonRead {

using Value = nlohmann::json;

// Documents nested deeper than this are refused (keeps every later walk shallow).
inline constexpr int kMaxDepth = 256;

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
            // max() + 1 is a power of two, exact in a double: the cast below cannot overflow.
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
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

// Whether brackets outside strings nest deeper than maxDepth (the parser itself accepts any depth, and
// recursive walks of what it builds would overflow the stack).
bool TooDeep(std::string_view text, int maxDepth = kMaxDepth);

// Content and outside documents larger than this are refused unread.
inline constexpr size_t kMaxDocumentBytes = size_t{64} << 20;

// Json::Parse (depth limit) with the size limit too; error gets a one-line reason. Never throws.
std::optional<Value> ParseLimited(std::string_view text, std::string* error = nullptr);
std::optional<nlohmann::ordered_json> ParseOrderedLimited(std::string_view text,
                                                          std::string* error = nullptr);

// "/a/b" + "c~d/e" -> "/a/b/c~0d~1e" (RFC 6901 escapes).
std::string PointerJoin(std::string_view base, std::string_view token);
std::string PointerJoin(std::string_view base, size_t index);
// "int", "object"... for messages.
std::string TypeName(const Value& v);

// Reads of one file: every problem is logged once as a content error naming file and pointer.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Parses text; nullopt (logged) when it is too large, too deep, malformed or not an object.
    std::optional<Value> ParseObject(std::string_view text);

    // v as a T, or nullopt (logged) when it is of another type or out of T's range.
    template <class T>
    std::optional<T> As(const Value& v, std::string_view pointer);

    // obj[key] as a T; def when absent (silently) or unreadable (logged).
    template <class T>
    T Get(const Value& obj, std::string_view key, const T& def, std::string_view at = "");
    std::string Get(const Value& obj, std::string_view key, const char* def, std::string_view at = "") {
        return Get<std::string>(obj, key, std::string(def), at);
    }

    void Error(std::string_view pointer, std::string_view reason);
    int ErrorCount() const { return errors_; }
    const std::string& File() const { return file_; }

private:
    std::string file_;
    int errors_ = 0;
};

template <class T>
std::optional<T> Reader::As(const Value& v, std::string_view pointer) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
        Error(pointer, "expected true or false, got " + TypeName(v));
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number()) {
            Error(pointer, "expected a whole number, got " + TypeName(v));
            return std::nullopt;
        }
        const T sentinel = std::numeric_limits<T>::max() == 0 ? T(1) : T(0);
        T a = JsonRead::As<T>(v, sentinel), b = JsonRead::As<T>(v, static_cast<T>(sentinel + 1));
        if (a == b) return a;
        Error(pointer, "number out of range");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(d);
            Error(pointer, "number out of range");
        } else {
            Error(pointer, "expected a number, got " + TypeName(v));
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
        Error(pointer, "expected a string, got " + TypeName(v));
    } else {
        static_assert(std::is_same_v<T, bool>, "Reader reads bools, numbers and strings");
    }
    return std::nullopt;
}

template <class T>
T Reader::Get(const Value& obj, std::string_view key, const T& def, std::string_view at) {
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    auto v = As<T>(*it, PointerJoin(at, key));
    return v ? *v : def;
}

}  // namespace engine::JsonRead
