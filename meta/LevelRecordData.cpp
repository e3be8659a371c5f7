/*
 * Converts a shelf record to JSON and back and writes it to the folder named after its key.
 * Reading fills missing values with defaults but refuses a bad key, because the file paths are
 * built from it.
 */
#include "meta/LevelRecordData.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/JsonRead.h"
#include "meta/DisplayShelfUtility.h"

// Two 64-bit draws supply the digits: the first fills the groups of 8, 4 and 4, the second those
// of 4 and 12. The generator is seeded once per run.
std::string LevelRecordData::NewKey() {
    static std::random_device device;
    static std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device());
    const uint64_t a = gen(), b = gen();
    // 32 digits, 4 dashes and the terminating zero.
    char out[37];
    std::snprintf(out, sizeof out, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return out;
}

nlohmann::ordered_json LevelRecordData::ToJson() const {
    nlohmann::ordered_json j;
    j["savekey"] = savekey;
    j["levelIndex"] = levelIndex;
    j["levelName"] = levelName;
    j["levelResource"] = levelResource;
    j["headMaterialBundleName"] = headMaterialBundleName;
    j["levelMode"] = levelMode;
    j["body"] = body.is_array() ? body : nlohmann::ordered_json::array();
    j["reward"] = reward;
    return j;
}

std::optional<LevelRecordData> LevelRecordData::FromJson(const std::string& text, const std::string& where) {
    // Text that does not parse becomes a null value, so it fails the same object test as JSON of
    // the wrong kind.
    auto j = engine::JsonRead::ParseOrderedLimited(text).value_or(nlohmann::ordered_json());
    if (!j.is_object()) {
        engine::Log::Error("Shelf record {} could not be read", where);
        return std::nullopt;
    }
    LevelRecordData r;
    r.savekey = engine::JsonRead::Get(j, "savekey", "");
    r.ReadLevel(j);
    r.levelMode = engine::JsonRead::Get<int>(j, "levelMode", 0);
    if (j.contains("body") && j["body"].is_array()) r.body = j["body"];
    // A negative reward is raised to 0, so -5 reads as 0.
    r.reward = std::max(0, engine::JsonRead::Get<int>(j, "reward", 0));
    if (!DisplayShelfUtility::IsValidKey(r.savekey)) {
        engine::Log::Error("Shelf record {} has a key that is not a record key: \"{}\"", where, r.savekey);
        return std::nullopt;
    }
    return r;
}

// The folder has to exist before the file is written; a refused key or a failed folder ends the
// save with false.
bool LevelRecordData::SaveJson() const {
    const auto path = DisplayShelfUtility::GetModelJsonPath(savekey);
    if (!path) return false;
    const auto folder = DisplayShelfUtility::RecordFolder(savekey);
    if (!folder || !engine::File::CreateDirectory(*folder)) return false;
    return engine::File::WriteAtomic(*path, ToJson().dump());
}
