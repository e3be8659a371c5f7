#pragma once
// One stored piece of a regular customer: its level, head files and attached parts.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "steps/sculpting/clay/KeptPieceLevel.h"
#include "steps/sculpting/clay/RepeatCustomerBodyData.h"

struct RepeatCustomerData : KeptPieceLevel {
    int id = 0;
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
    // The same check against another folder (the shelf keeps its pieces' files elsewhere).
    static std::optional<std::string> Confined(const std::string& storedPath, const std::string& base);

    nlohmann::ordered_json ToJson() const;
    static RepeatCustomerData FromJson(const nlohmann::json& v);
};
