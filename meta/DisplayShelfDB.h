#pragma once
// The display shelf's saved slots.

#include <vector>

#include "meta/DisplayShelfSlotData.h"

struct DisplayShelfDB {
    std::vector<DisplayShelfSlotData> SlotListData;
    void Init();
};
