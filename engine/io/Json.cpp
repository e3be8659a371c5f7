/*
 * Parses and serialises JSON for two document types, one sorting keys and one keeping their order,
 * through a shared set of templates. Text and file input both end in ParseAs, which turns
 * exceptions into an empty optional and a reason. Saving goes through DumpAs, where an empty
 * string signals failure, and then an atomic file write.
 */
#include "engine/io/Json.h"

#include <charconv>
#include <cmath>

#include "engine/io/File.h"
#include "engine/io/IoLog.h"

namespace engine::Json {
namespace {

template <class J>
std::optional<J> ParseAs(std::string_view text, std::string* error) {
    // Must come before the parse, so that an over-deep document is never built.
    if (JsonRead::TooDeep(text)) {
        if (error) *error = "document nested too deeply";
        return std::nullopt;
    }
    try {
        return J::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    } catch (...) {
        if (error) *error = "unreadable document";
    }
    return std::nullopt;
}

template <class J>
std::optional<J> LoadAs(const std::string& path, std::string* error) {
    auto text = File::ReadAllText(path);
    if (!text) {
        if (error) *error = "file not found: " + path;
        return std::nullopt;
    }
    return ParseAs<J>(*text, error);
}

template <class J>
std::string DumpAs(const J& value, int indent) {
    try {
        return value.dump(indent, ' ', false, J::error_handler_t::replace);
    } catch (...) {
        return {};
    }
}

template <class J>
bool SaveAs(const std::string& path, const J& value, int indent) {
    std::string text = DumpAs(value, indent);
    // Any JSON value dumps to at least one character, an empty object to {}, so empty text means
    // DumpAs caught an exception. Returning here leaves an existing file untouched.
    if (text.empty()) {
        io_detail::LogError("Could not serialise " + path);
        return false;
    }
    return File::WriteAtomic(path, text);
}

}  // namespace

double FromFloat(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buf[32];
    // The argument must stay a float: for the widened double, the shortest text would keep the
    // extra digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // from_chars leaves d unmodified when it fails, so plain widening is the fallback.
    double d = value;
    std::from_chars(buf, res.ptr, d);
    return d;
}

std::optional<Value> Parse(std::string_view text, std::string* error) {
    return ParseAs<Value>(text, error);
}
std::optional<Ordered> ParseOrdered(std::string_view text, std::string* error) {
    return ParseAs<Ordered>(text, error);
}
std::optional<Value> LoadFile(const std::string& path, std::string* error) {
    return LoadAs<Value>(path, error);
}
std::optional<Ordered> LoadFileOrdered(const std::string& path, std::string* error) {
    return LoadAs<Ordered>(path, error);
}
bool SaveFile(const std::string& path, const Value& value, int indent) {
    return SaveAs(path, value, indent);
}
bool SaveFile(const std::string& path, const Ordered& value, int indent) {
    return SaveAs(path, value, indent);
}
std::string Dump(const Value& value, int indent) {
    return DumpAs(value, indent);
}
std::string Dump(const Ordered& value, int indent) {
    return DumpAs(value, indent);
}

}  // namespace engine::Json
