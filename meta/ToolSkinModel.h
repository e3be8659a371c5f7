#pragma once
// The saved choice of tool skins: the look in use and the skins taken so far.

#include <vector>

enum class ToolSkinType { None = 0, Tool001, Tool002, Tool003, Tool004, Tool005, Tool006, Tool007, Tool008 };
enum class ToolSkinState { None = 0, Unlock = 1, Using = 2, RvLock = 3, LevelLock = 4 };

class ToolSkinModel {
public:
    static constexpr const char* SaveKey = "ToolSkinModel";
    ToolSkinType UsingSkin = ToolSkinType::Tool001;
    std::vector<ToolSkinType> UnlockedSkins;

    void Save() const;
    // Absent, empty or unreadable text keeps the defaults (an unreadable one is logged).
    void Load();
    bool IsUnlocked(ToolSkinType t) const;
};
