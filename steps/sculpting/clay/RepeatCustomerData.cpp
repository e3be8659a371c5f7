/*
 * Turns one stored piece into JSON and back, derives its folder from its id and tests stored paths
 * against a base folder. FromJson copies the paths as they stand; testing them is left to
 * Confined, which returns the path unchanged or nothing.
 */
#include "steps/sculpting/clay/RepeatCustomerData.h"

#include "engine/io/Json.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "steps/sculpting/clay/RepeatCustomerDB.h"

std::string RepeatCustomerData::FolderOf(int id) {
    return engine::Paths::Combine(RepeatCustomerDB::Folder(), std::to_string(id));
}

// The folder comes from the id and not from the stored paths, so their content has no say in what
// is deleted. A folder already gone is no error.
void RepeatCustomerData::DeleteFolder() const {
    const std::string f = Folder();
    if (engine::File::DirectoryExists(f)) engine::File::DeleteDirectory(f);
}

std::optional<std::string> RepeatCustomerData::Confined(const std::string& storedPath) {
    return Confined(storedPath, RepeatCustomerDB::Folder());
}

std::optional<std::string> RepeatCustomerData::Confined(const std::string& storedPath,
                                                        const std::string& base) {
    // An empty path means no file was stored, so it gives none without a log entry.
    if (storedPath.empty()) return std::nullopt;
    // The base folder itself is refused too: a stored path has to name something inside it.
    if (storedPath == base || !engine::Paths::IsInside(base, storedPath)) {
        engine::Log::Error("RepeatCustomer => stored path outside the store refused: " + storedPath);
        return std::nullopt;
    }
    return storedPath;
}

engine::Json::Ordered RepeatCustomerData::ToJson() const {
    engine::Json::Ordered o;
    o["id"] = id;
    o["levelName"] = levelName;
    o["levelIndex"] = levelIndex;
    o["levelResource"] = levelResource;
    o["headMaterialBundleName"] = headMaterialBundleName;
    o["headMeshSavePath"] = headMeshSavePath;
    o["headPaintTexturePath"] = headPaintTexturePath;
    o["headMaskTexturePath"] = headMaskTexturePath;
    engine::Json::Ordered parts = engine::Json::Ordered::array();
    for (const RepeatCustomerBodyData& b : body)
        parts.push_back(b.ToJson());
    o["body"] = std::move(parts);
    return o;
}

RepeatCustomerData RepeatCustomerData::FromJson(const engine::Json::Value& v) {
    RepeatCustomerData d;
    if (!v.is_object()) return d;
    d.id = engine::Json::Get<int>(v, "id", 0);
    // ReadLevel is inherited, while ToJson writes the inherited members by name, so a member added
    // to the base needs its own line there.
    d.ReadLevel(v);
    d.headMeshSavePath = engine::Json::Get(v, "headMeshSavePath", "");
    d.headPaintTexturePath = engine::Json::Get(v, "headPaintTexturePath", "");
    d.headMaskTexturePath = engine::Json::Get(v, "headMaskTexturePath", "");
    if (auto it = v.find("body"); it != v.end() && it->is_array())
        for (const auto& b : *it)
            d.body.push_back(RepeatCustomerBodyData::FromJson(b));
    return d;
}
