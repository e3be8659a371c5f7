/*
 * Rebuilds the list with default slots, each slotIndex equal to its position.
 */
#include "meta/DisplayShelfDB.h"

#include "meta/DisplayShelfUtility.h"

void DisplayShelfDB::Init() {
    SlotListData.clear();
    for (int i = 0; i < DisplayShelfUtility::kSlotCount; ++i) {
        DisplayShelfSlotData s;
        s.slotIndex = i;
        SlotListData.push_back(s);
    }
}
