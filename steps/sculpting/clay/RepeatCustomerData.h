#pragma once
// One stored piece of a regular customer: its level, head files and attached parts.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "steps/sculpting/clay/RepeatCustomerBodyData.h"

struct RepeatCustomerData {
    int id = 0;
    std::string levelName;
    int levelIndex = 0;
    std::string levelResource;
    std::string headMaterialBundleName;
    std::string headMeshSavePath;
    std::string headPaintTexturePath;
    std::string headMaskTexturePath;
    std::vector<RepeatCustomerBodyData> body;

    // The record's own folder under the store's; the id is a number, so it cannot leave it.
    static std::string FolderOf(int id);
    std::string Folder() const { return FolderOf(id); }
    void DeleteFolder() const;
    // A stored path, when it lies inside the store's folder; none (logged) otherwise, so a tampered
    // record cannot make the game read or write elsewhere.
    static std::optional<std::string> Confined(const std::string& storedPath);

    nlohmann::ordered_json ToJson() const;
    static RepeatCustomerData FromJson(const nlohmann::json& v);
};
