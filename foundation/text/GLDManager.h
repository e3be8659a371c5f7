#pragma once
// The level-configuration and language tables, loaded once by the start-up gate and kept for the run.

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/GameSingleton.h"
#include "foundation/core/OrderedMap.h"
#include "foundation/text/Language_Data.h"
#include "foundation/text/LevelConfig.h"
#include "foundation/text/LevelConfigData.h"

class GLDManager : public MonoSingleton<GLDManager> {
public:
    // Where the level table's path and the level-list switch come from; installed by the A/B switches.
    static inline std::function<std::string()> GldPathSource;
    static inline std::function<bool()> NewLevelIsListSource;

    // Loads the level table, then the language table.
    void Retain() override;
    void LoadLevelConfig();
    void LoadLevelConfig(const std::string& path, bool newLevelIsList);
    void LoadLanguage();
    // The rows of a language table already parsed (later rows with the same key win).
    void LoadLanguage(const std::vector<Language_Data>& rows);
    // Applies the adjust and inject markers of the rows.
    void ApplyLevelRules(bool newLevelIsList);

    std::vector<LevelConfigData>& AllLevelConfig() { return levelConfigList; }
    bool IsIgnoreAdjustLevel(const std::string& levelName) const;
    std::string GetLanguage(const std::string& key) const;
    std::string GetMethodDes(const std::string& key) const;

    Ostrel::Core::OrderedMap<std::string, Language_Data> languageDic;
    std::vector<LevelConfigData> levelConfigList;
    std::vector<std::string> IgnoredAdjustLevelName;
    std::string InjectUnlockLevelName;
};
