#pragma once
// Switches of release 3.2.0 and the level-table group they pick.

#include <string>

enum class ABTest320Group { Base = 0, B = 1, C = 2, D = 3, E = 4 };

class ABTest_3_2_0 {
public:
    static inline bool NewSculptingGems = false;
    static inline bool ResortingFirstFiveLevels = false;
    static inline bool NewLevelIsList = false;
    static inline bool AddProcessMark = false;
    static inline int LevelRVCoins = 50;
    static inline ABTest320Group group = ABTest320Group::Base;
    // Asked of the device: the iPhone build reads its own level tables.
    static bool isIOS();

    static bool NewLevels() { return NewSculptingGems; }
    static bool NewList() { return NewLevelIsList; }
    static bool AddMark() { return AddProcessMark; }
    static bool newGLD() {
        return NewSculptingGems || ResortingFirstFiveLevels || NewLevelIsList || AddProcessMark;
    }

    // The group of the four switches as they stand now.
    static ABTest320Group GroupOfSwitches();
    static ABTest320Group GetGroup() { return group; }
    static void SetGroup(ABTest320Group g);
    // The level table to load; chosen once per run.
    static const std::string& gldPath();
    static void SaveGroupData();
    // Hands the level-table manager its path and list switch.
    static void InstallLevelTableSources();
    // Tests: forget the chosen path.
    static void ResetCachedPath() {
        _GldPathSet = false;
        _gldPath.clear();
    }

private:
    static inline std::string _gldPath;
    static inline bool _GldPathSet = false;
};
