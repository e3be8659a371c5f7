#pragma once
// Level-configuration and language tables: JSON arrays of rows shipped as resources.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

enum class LockType { None = 0, Unlocked = 1, Coin = 2, Rv = 3 };
std::string_view LockTypeName(LockType type);

struct ConfigData {};

struct LevelConfigIOS_Base_Data : ConfigData {
    int id = 0;
    std::string name;
    bool vip = false;
    bool isSticker = false;
    std::string levelMode;
    std::string levelResource;
    std::string scene;
    bool levelOverride = false;
    bool ignoreLipFiller = false;
    bool isBranch = false;
    std::string lockType;
    int unlockValue = 0;
    int precedingLevel = 0;
    int clound = 0;
    std::string playingMethod;
    bool silhouette = false;
};

// Every group table has a row of this shape.
using LevelConfigGP_Base_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_B_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_C_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_D_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_E_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_B_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_C_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_D_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_E_Data = LevelConfigIOS_Base_Data;

struct LevelConfigData : LevelConfigIOS_Base_Data {
    // The lock parsed from lockType; an unknown text logs an error on every read and is not remembered.
    LockType lockConfig();

private:
    LockType _lockConfig = LockType::None;
};

struct Language_Data : ConfigData {
    std::string key;
    std::string english;
    std::string des;
};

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

template <class Row>
class ConfigBase {
public:
    virtual ~ConfigBase() = default;
    virtual std::string localFilePath() const { return storedPath_; }

    // Loaded from the resource on first access, then cached.
    std::vector<Row>& datas() {
        if (!loaded_) {
            loaded_ = true;
            rows_ = Load(localFilePath());
        }
        return rows_;
    }

protected:
    ConfigBase() = default;
    explicit ConfigBase(std::string path) : storedPath_(std::move(path)) {}

private:
    static std::vector<Row> Load(const std::string& path);

    std::string storedPath_;
    std::vector<Row> rows_;
    bool loaded_ = false;
};

// The resource path without ".json"; the empty path loads nothing.
std::optional<std::string> LoadConfigText(const std::string& localFilePath);

template <class Row>
std::vector<Row> ConfigBase<Row>::Load(const std::string& path) {
    auto text = LoadConfigText(path);
    if (!text) return {};
    return ParseConfigRows<Row>(*text, path);
}

#define GAME_CONFIG_TABLE(Name, Row, Path)                          \
    class Name : public ConfigBase<Row> {                           \
    public:                                                         \
        std::string localFilePath() const override { return Path; } \
    }

GAME_CONFIG_TABLE(Language, Language_Data, "json/Language.json");
GAME_CONFIG_TABLE(LevelConfigGP_Base, LevelConfigData, "json/LevelConfigGP_Base.json");
GAME_CONFIG_TABLE(LevelConfigGP_B, LevelConfigData, "json/LevelConfigGP_B.json");
GAME_CONFIG_TABLE(LevelConfigGP_C, LevelConfigData, "json/LevelConfigGP_C.json");
GAME_CONFIG_TABLE(LevelConfigGP_D, LevelConfigData, "json/LevelConfigGP_D.json");
GAME_CONFIG_TABLE(LevelConfigGP_E, LevelConfigData, "json/LevelConfigGP_E.json");
GAME_CONFIG_TABLE(LevelConfigIOS_Base, LevelConfigData, "json/LevelConfigIOS_Base.json");
GAME_CONFIG_TABLE(LevelConfigIOS_B, LevelConfigData, "json/LevelConfigIOS_B.json");
GAME_CONFIG_TABLE(LevelConfigIOS_C, LevelConfigData, "json/LevelConfigIOS_C.json");
GAME_CONFIG_TABLE(LevelConfigIOS_D, LevelConfigData, "json/LevelConfigIOS_D.json");
GAME_CONFIG_TABLE(LevelConfigIOS_E, LevelConfigData, "json/LevelConfigIOS_E.json");

#undef GAME_CONFIG_TABLE

// The level table at a path chosen at run time.
class LevelConfig : public ConfigBase<LevelConfigData> {
public:
    explicit LevelConfig(std::string path) : ConfigBase<LevelConfigData>(std::move(path)) {}
    std::string LocalFilePath() const { return localFilePath(); }
};
