/*
 * Lets the contextual_rv switch count only from saved day 3 on.
 */
#include "services/startup/switches/ABTest2_9_0.h"

#include "engine/io/PlayerPrefs.h"

bool ABTest2_9_0::contextualRvEnable() {
    return engine::PlayerPrefs::GetInt("day", 0) >= 3 && IsContextualRV();
}
