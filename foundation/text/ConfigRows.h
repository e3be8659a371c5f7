#pragma once
// Reading table rows out of a JSON array shipped as a resource.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"
#include "foundation/text/Language_Data.h"
#include "foundation/text/LevelConfigData.h"

// Row readers; a field of the wrong type keeps its default and is reported with the table name.
bool ReadRow(const nlohmann::json& object, LevelConfigData& row, const std::string& table);
bool ReadRow(const nlohmann::json& object, Language_Data& row, const std::string& table);

void LogConfigError(const std::string& message);

// Parses the JSON array text into rows; bad JSON or a non-array gives no rows and an error.
template <class Row>
std::vector<Row> ParseConfigRows(std::string_view text, const std::string& table) {
    std::vector<Row> rows;
    nlohmann::json doc = engine::JsonRead::ParseLimited(text).value_or(nlohmann::json());
    if (!doc.is_array()) {
        LogConfigError("DESIGN> Table " + table + " is not a JSON array of rows");
        return rows;
    }
    rows.reserve(doc.size());
    for (const auto& element : doc) {
        Row row;
        if (ReadRow(element, row, table)) rows.push_back(std::move(row));
    }
    return rows;
}

// The resource path without ".json"; the empty path loads nothing.
std::optional<std::string> LoadConfigText(const std::string& localFilePath);
