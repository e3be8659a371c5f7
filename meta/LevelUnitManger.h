#pragma once
// The level map model: one node per level of the level table, completed with its best stars and unlocked
// as the player goes. A plain singleton of the type registry; made (and loaded) on first use.

#include <string>
#include <vector>

#include "foundation/core/Singleton.h"

class LevelUnitManger : public Ostrel::Core::Singleton::GeneralDefaultSingleton<LevelUnitManger>,
                        public Ostrel::Core::Singleton::ISingletonCreateHandler {
public:
    struct LevelUnit {
        std::string name;
        int id = 0;
        bool isBranch = false;
        int precedingLevel = 0;
        bool unlocked = false;
        bool completed = false;
        int stars = 0;
    };

    // The saved map first, then the level table, so both are there when Instance first returns.
    void OnSingletonCreated() override;
    void LoadData();
    void LoadConfig();
    void SaveData() const;

    // Marks the current level's node completed with its best stars and unlocks the nodes after it;
    // nothing happens when the level has no node.
    void SetCompleteLevel(int starNum);
    void SetCompleteLevel(const std::string& levelName, int starNum);
    // The main (not branch) level after the named one on the map; empty when there is none.
    std::string GetNextMainLevel(const std::string& levelName) const;
    const LevelUnit* Find(const std::string& levelName) const;
    const std::vector<LevelUnit>& Units() const { return units; }

private:
    LevelUnit* FindMutable(const std::string& levelName);
    std::vector<LevelUnit> units;
    std::vector<LevelUnit> saved;  // the saved states, by name, applied to the table's nodes
};
