#include "meta/RevengeManager.h"

#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"

int RevengeManager::revengeIndex() {
    return engine::PlayerPrefs::GetInt("RevengeIndex", 0);
}

ENGINE_TYPE(RevengeManager, "RevengeManager", engine::Component) {}
