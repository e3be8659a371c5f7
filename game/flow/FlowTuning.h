#pragma once
// The game controller's switches and tuning, and the kind of level in play, each with its built-in
// value, so a test puts them all back with `= {}`.

#include <string>

namespace Game {

enum class ELipFillerLogicType {
    LipFiller_Off = 0,
    LipFiller_Free = 1,
    LipFiller_Free_2 = 2,
    LipFiller_RV = 3,
    LipFiller_FullScreen = 4
};

struct FlowTuning {
    bool PriceOfferBoardMode = false;
    ELipFillerLogicType NeedLipFiller = ELipFillerLogicType::LipFiller_Free_2;
    int LipFillerStartDay = 2;
    int LipFillerEveryLevel = 2;
    bool IceSculptCheckMode = false;
    bool IgnoreNextInterstitial = false;
    bool AlwaysSurprise = false;
    float speedScale = 1.f;
    int clay_feature_active = 1;
    int start_rv = 0;
    int include_rvs = 1;
};

}  // namespace Game
