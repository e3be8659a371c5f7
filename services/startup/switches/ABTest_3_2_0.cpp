/*
 * Maps four switches to one of five groups and picks the level table that goes with it. SetGroup
 * writes the switches, GroupOfSwitches reads them back, and both the table path and the saved
 * group come from that reading, not from the stored group field. The path is cached on first use,
 * so the switches must be settled before the level-table manager first asks for it.
 */
#include "services/startup/switches/ABTest_3_2_0.h"

#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/text/GLDManager.h"
#include "foundation/text/LevelConfigGP_B.h"
#include "foundation/text/LevelConfigGP_Base.h"
#include "foundation/text/LevelConfigGP_C.h"
#include "foundation/text/LevelConfigGP_D.h"
#include "foundation/text/LevelConfigGP_E.h"
#include "foundation/text/LevelConfigIOS_B.h"
#include "foundation/text/LevelConfigIOS_Base.h"
#include "foundation/text/LevelConfigIOS_C.h"
#include "foundation/text/LevelConfigIOS_D.h"
#include "foundation/text/LevelConfigIOS_E.h"

ABTest320Group ABTest_3_2_0::GroupOfSwitches() {
    // Four of the sixteen combinations have a group of their own; the rest fall to Base.
    // NewSculptingGems alone gives Base, although newGLD() is then true.
    const bool g = NewSculptingGems, r = ResortingFirstFiveLevels, l = NewLevelIsList, m = AddProcessMark;
    if (g && r && !l && !m) return ABTest320Group::B;
    if (!g && !r && l && m) return ABTest320Group::C;
    if (g && r && l && m) return ABTest320Group::D;
    if (!g && r && l && m) return ABTest320Group::E;
    return ABTest320Group::Base;
}

void ABTest_3_2_0::SetGroup(ABTest320Group g) {
    // Kept for GetGroup; a switch written directly later does not change it.
    group = g;
    switch (g) {
        case ABTest320Group::B:
            NewSculptingGems = true, ResortingFirstFiveLevels = true, NewLevelIsList = false,
            AddProcessMark = false;
            break;
        case ABTest320Group::C:
            NewSculptingGems = false, ResortingFirstFiveLevels = false, NewLevelIsList = true,
            AddProcessMark = true;
            break;
        case ABTest320Group::D:
            NewSculptingGems = true, ResortingFirstFiveLevels = true, NewLevelIsList = true,
            AddProcessMark = true;
            break;
        case ABTest320Group::E:
            NewSculptingGems = false, ResortingFirstFiveLevels = true, NewLevelIsList = true,
            AddProcessMark = true;
            break;
        case ABTest320Group::Base:
            NewSculptingGems = false, ResortingFirstFiveLevels = false, NewLevelIsList = false,
            AddProcessMark = false;
            break;
    }
}

bool ABTest_3_2_0::isIOS() {
    return engine::Application::Platform() == engine::RuntimePlatform::IPhone;
}

const std::string& ABTest_3_2_0::gldPath() {
    // Later group changes leave the path as it is until ResetCachedPath clears this flag. The
    // returned reference points at the shared string, which that call empties.
    if (_GldPathSet) return _gldPath;
    switch (GroupOfSwitches()) {
        case ABTest320Group::B:
            _gldPath = isIOS() ? LevelConfigIOS_B().localFilePath() : LevelConfigGP_B().localFilePath();
            break;
        case ABTest320Group::C:
            _gldPath = isIOS() ? LevelConfigIOS_C().localFilePath() : LevelConfigGP_C().localFilePath();
            break;
        case ABTest320Group::D:
            _gldPath = isIOS() ? LevelConfigIOS_D().localFilePath() : LevelConfigGP_D().localFilePath();
            break;
        case ABTest320Group::E:
            _gldPath = isIOS() ? LevelConfigIOS_E().localFilePath() : LevelConfigGP_E().localFilePath();
            break;
        case ABTest320Group::Base:
            _gldPath = isIOS() ? LevelConfigIOS_Base().localFilePath() : LevelConfigGP_Base().localFilePath();
            break;
    }
    _GldPathSet = true;
    return _gldPath;
}

void ABTest_3_2_0::SaveGroupData() {
    // Stores the enum's number, so D is saved as 3; renumbering the enum would change the meaning
    // of values already saved.
    engine::PlayerPrefs::SetInt("ABTest320Group", static_cast<int>(GroupOfSwitches()));
}

void ABTest_3_2_0::InstallLevelTableSources() {
    // Both sources do their work when asked, so installing them does not yet fix the path.
    GLDManager::GldPathSource = [] { return gldPath(); };
    GLDManager::NewLevelIsListSource = [] { return NewLevelIsList; };
}
