/*
 * Keeps one key-value store, opened on first use and replaced when the preferences path changes,
 * so a reference from Store holds only until such a switch or Reload.
 */
#include "engine/io/PlayerPrefs.h"

#include <memory>

#include "engine/io/Paths.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore> g_store;
}

KeyValueStore& PlayerPrefs::Store() {
    std::string path = Paths::Combine(Paths::PersistentDataPath(), kFileName);
    if (!g_store || g_store->FilePath() != path) {
        if (g_store && g_store->HasUnsavedChanges()) g_store->Save();  // nothing set is lost on a switch
        g_store = std::make_unique<KeyValueStore>(path);
    }
    return *g_store;
}

void PlayerPrefs::Reload() {
    g_store.reset();
}

}  // namespace engine
