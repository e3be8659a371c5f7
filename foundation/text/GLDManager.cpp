/*
 * Loads the level and language tables and answers lookups in them. Retain runs both loads; the
 * level load also derives the adjust and inject rules from the order and markers of the rows. The
 * language rows go into a dictionary by key.
 */
#include "foundation/text/GLDManager.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/text/Language.h"

void GLDManager::Retain() {
    LoadLevelConfig();
    LoadLanguage();
}

void GLDManager::LoadLevelConfig() {
    // An unset source counts as an empty path, which logs an error and leaves no levels.
    const std::string path = GldPathSource ? GldPathSource() : std::string();
    LoadLevelConfig(path, NewLevelIsListSource ? NewLevelIsListSource() : false);
}

void GLDManager::LoadLevelConfig(const std::string& path, bool newLevelIsList) {
    if (path.empty()) {
        // Nothing to load: the level table stays empty.
        Ostrel::Core::LogError("GLD Path is null");
        levelConfigList.clear();
    } else {
        LevelConfig table(path);
        // The rows are copied, since the table is local and ends with this block.
        levelConfigList = table.datas();
    }
    ApplyLevelRules(newLevelIsList);
}

// Only the first row of each marker counts. With rows A, B, C and D, where C is marked adjust, A
// and B are ignored but C and D are not. With the switch off, both rules end up empty.
void GLDManager::ApplyLevelRules(bool newLevelIsList) {
    // A second load replaces the rules instead of appending the same names again.
    IgnoredAdjustLevelName.clear();
    InjectUnlockLevelName.clear();
    if (!newLevelIsList) return;
    auto adjust = std::find_if(levelConfigList.begin(), levelConfigList.end(),
                               [](const LevelConfigData& r) { return r.playingMethod == "adjust"; });
    auto inject = std::find_if(levelConfigList.begin(), levelConfigList.end(),
                               [](const LevelConfigData& r) { return r.playingMethod == "inject"; });
    if (inject != levelConfigList.end()) InjectUnlockLevelName = inject->name;
    if (adjust == levelConfigList.end()) return;
    for (auto it = levelConfigList.begin(); it != adjust; ++it)
        IgnoredAdjustLevelName.push_back(it->name);
}

void GLDManager::LoadLanguage() {
    Language table;
    LoadLanguage(table.datas());
}

// The dictionary is not cleared first, so keys from an earlier load that are absent from these
// rows remain.
void GLDManager::LoadLanguage(const std::vector<Language_Data>& rows) {
    for (const auto& row : rows)
        languageDic.Set(row.key, row);
}

bool GLDManager::IsIgnoreAdjustLevel(const std::string& levelName) const {
    return std::find(IgnoredAdjustLevelName.begin(), IgnoredAdjustLevelName.end(), levelName) !=
           IgnoredAdjustLevelName.end();
}

// An unknown key comes back as the text itself, but a known key with an empty english field gives
// an empty string.
std::string GLDManager::GetLanguage(const std::string& key) const {
    const Language_Data* row = languageDic.Find(key);
    return row ? row->english : key;
}

std::string GLDManager::GetMethodDes(const std::string& key) const {
    const Language_Data* row = languageDic.Find(key);
    return row ? row->des : key;
}

ENGINE_TYPE(GLDManager, "GLDManager", engine::Component) {
    t.Method("Retain", &GLDManager::Retain);
}
