#pragma once
// nlohmann-json helpers that report errors instead of throwing.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace engine::Json {

using Value = nlohmann::json;
using Ordered = nlohmann::ordered_json;  // keeps key insertion order (saved records with a fixed order)

// Documents nested deeper than this are refused (keeps every later walk shallow).
using JsonRead::kMaxDepth;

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

using JsonRead::As;

using JsonRead::Get;

}  // namespace engine::Json
