/*
 * Fills typed table rows from JSON objects and fetches the table text. ConfigBase gets the text
 * from LoadConfigText and passes it to ParseConfigRows, which calls the ReadRow overload for its
 * row type on each element. ReadRow in turn picks a Read overload by the type of the member. A bad
 * field costs only that field, a bad row only that row.
 */
#include "foundation/text/ConfigRows.h"

#include <cstdint>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/ResourceText.h"

void LogConfigError(const std::string& message) {
    Ostrel::Core::LogError(message);
}

namespace {

void BadField(const std::string& table, const char* field) {
    Ostrel::Core::LogError("DESIGN> Table " + table + ": field \"" + field +
                           "\" has the wrong type, using default");
}

// Common to the Read overloads: a missing or null field silently leaves out as it was, so the
// member initialisers in the row struct are the defaults.
void Read(const nlohmann::json& o, const char* field, int& out, const std::string& table) {
    auto it = o.find(field);
    if (it == o.end() || it->is_null()) return;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        const auto v = it->get<int64_t>();
        // The value is read as 64 bits and checked before narrowing: 3000000000 does not fit an
        // int, so it is reported and the default stays. A number written as 3.0 is a float and is
        // reported too.
        if (v >= INT32_MIN && v <= INT32_MAX) {
            out = static_cast<int>(v);
            return;
        }
    }
    BadField(table, field);
}

void Read(const nlohmann::json& o, const char* field, bool& out, const std::string& table) {
    auto it = o.find(field);
    if (it == o.end() || it->is_null()) return;
    if (it->is_boolean()) {
        out = it->get<bool>();
    } else if (it->is_number_integer()) {
        // Flags may also be written as numbers: 0 is false, any other integer true. A string such
        // as "true" is reported.
        out = it->get<int64_t>() != 0;
    } else {
        BadField(table, field);
    }
}

void Read(const nlohmann::json& o, const char* field, std::string& out, const std::string& table) {
    auto it = o.find(field);
    if (it == o.end() || it->is_null()) return;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        BadField(table, field);
    }
}

}  // namespace

// False tells ParseConfigRows to drop the row; field errors still return true. The names must
// match the JSON keys letter for letter, clound included. The lock stays text here and is parsed
// later by lockConfig.
bool ReadRow(const nlohmann::json& o, LevelConfigData& row, const std::string& table) {
    if (!o.is_object()) {
        Ostrel::Core::LogError("DESIGN> Table " + table + ": a row is not an object, skipped");
        return false;
    }
    Read(o, "id", row.id, table);
    Read(o, "name", row.name, table);
    Read(o, "vip", row.vip, table);
    Read(o, "isSticker", row.isSticker, table);
    Read(o, "levelMode", row.levelMode, table);
    Read(o, "levelResource", row.levelResource, table);
    Read(o, "scene", row.scene, table);
    Read(o, "levelOverride", row.levelOverride, table);
    Read(o, "ignoreLipFiller", row.ignoreLipFiller, table);
    Read(o, "isBranch", row.isBranch, table);
    Read(o, "lockType", row.lockType, table);
    Read(o, "unlockValue", row.unlockValue, table);
    Read(o, "precedingLevel", row.precedingLevel, table);
    Read(o, "clound", row.clound, table);
    Read(o, "playingMethod", row.playingMethod, table);
    Read(o, "silhouette", row.silhouette, table);
    return true;
}

bool ReadRow(const nlohmann::json& o, Language_Data& row, const std::string& table) {
    if (!o.is_object()) {
        Ostrel::Core::LogError("DESIGN> Table " + table + ": a row is not an object, skipped");
        return false;
    }
    Read(o, "key", row.key, table);
    Read(o, "english", row.english, table);
    Read(o, "des", row.des, table);
    return true;
}

std::optional<std::string> LoadConfigText(const std::string& localFilePath) {
    std::string path = localFilePath;
    // Removes each ".json" wherever it stands, so json/Language.json becomes json/Language. The
    // search restarts because an erase can join a new match: a.js.jsonon becomes a.json, then a.
    for (size_t p; (p = path.find(".json")) != std::string::npos;)
        path.erase(p, 5);
    // An empty path is silent here, while a missing resource is logged; ConfigBase turns both into
    // an empty table.
    if (path.empty()) return std::nullopt;
    auto text = Ostrel::Core::LoadResourceText(path);
    if (!text) Ostrel::Core::LogError("DESIGN> Table resource not found: " + path);
    return text;
}
