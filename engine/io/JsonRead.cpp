/*
 * Checks JSON text before it is parsed and reports problems by file and position. The limited
 * parsers test size, then hand over to the Json functions, which call back into TooDeep before
 * they parse. Reader::ParseObject runs that chain and also requires an object at the root; its
 * failures end in Reader::Error, which counts and logs them. PointerJoin extends a JSON pointer by
 * one step, starting from the empty string for the root.
 */
#include "engine/io/JsonRead.h"

#include "engine/io/IoLog.h"
#include "engine/io/Json.h"

namespace engine::JsonRead {

// Depth of brackets outside strings; the parser itself would accept any depth.
bool TooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth equal to the limit passes: with maxDepth 2, [[]] is accepted and [[[ is
            // refused at its third bracket.
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            // An unmatched closer can take depth below zero; the parser rejects the text at that
            // point.
            --depth;
        }
    }
    return false;
}

namespace {
bool TooLarge(std::string_view text, std::string* error) {
    if (text.size() <= kMaxDocumentBytes) return false;
    if (error) *error = "document too large (" + std::to_string(text.size()) + " bytes)";
    return true;
}
}  // namespace

std::optional<Value> ParseLimited(std::string_view text, std::string* error) {
    if (TooLarge(text, error)) return std::nullopt;
    return Json::Parse(text, error);
}

std::optional<nlohmann::ordered_json> ParseOrderedLimited(std::string_view text, std::string* error) {
    if (TooLarge(text, error)) return std::nullopt;
    return Json::ParseOrdered(text, error);
}

// Escapes in one pass, so the ~ of an inserted ~1 is not escaped again. Base /x with token a/b~c
// gives /x/a~1b~0c.
std::string PointerJoin(std::string_view base, std::string_view token) {
    std::string out(base);
    out.push_back('/');
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out.push_back(c);
    }
    return out;
}

std::string PointerJoin(std::string_view base, size_t index) {
    return std::string(base) + "/" + std::to_string(index);
}

std::string TypeName(const Value& v) {
    switch (v.type()) {
        case Value::value_t::null:
            return "null";
        case Value::value_t::boolean:
            return "bool";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
            return "int";
        case Value::value_t::number_float:
            return "float";
        case Value::value_t::string:
            return "string";
        case Value::value_t::array:
            return "array";
        case Value::value_t::object:
            return "object";
        // Reached by binary and discarded values.
        default:
            return "unreadable value";
    }
}

std::optional<Value> Reader::ParseObject(std::string_view text) {
    std::string why;
    auto doc = ParseLimited(text, &why);
    if (!doc) {
        Error("", "malformed JSON: " + why);
        return std::nullopt;
    }
    // Valid JSON can still fail here: [1] logs "expected an object, got array".
    if (!doc->is_object()) {
        Error("", "expected an object, got " + TypeName(*doc));
        return std::nullopt;
    }
    return doc;
}

void Reader::Error(std::string_view pointer, std::string_view reason) {
    ++errors_;
    io_detail::LogError("content error: " + file_ + "#" + std::string(pointer) + ": " + std::string(reason));
}

}  // namespace engine::JsonRead
