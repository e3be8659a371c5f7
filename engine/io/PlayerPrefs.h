#pragma once
// The game's preference store: a static facade over the KeyValueStore "prefs.db" in the persistent data
// folder. The app calls Save at pause and quit.

#include <string>
#include <string_view>

#include "engine/io/KeyValueStore.h"

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.db";

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // The default store, (re)opened when the persistent data folder has changed since it was opened
    // (the old store is saved first).
    static KeyValueStore& Store();
    // Drops the open store without saving; the next call reopens it from disk (tests, data-dir switch).
    static void Reload();
};

}  // namespace engine
