/*
 * Keeps one process-wide list of scene names, read on first use and checked against the content
 * root on each lookup. Lookups by index or name go through Scenes(), which decides whether the
 * file must be read again. Set() puts in a list that root changes leave alone, and Reload()
 * replaces it from the file.
 */
#include "engine/content/BuildList.h"
#include "engine/io/JsonRead.h"

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/Document.h"

namespace engine {

namespace {

struct State {
    bool loaded = false;
    bool fixed = false;          // set by hand: kept whatever the root
    std::filesystem::path root;  // the content root the list was read from
    std::vector<std::string> scenes;
};

State& GetState() {
    static State s;
    return s;
}

// Marks the list loaded before reading, so a missing or malformed file is reported once and leaves
// an empty list instead of being read again on each lookup.
void Load(State& s) {
    s.loaded = true;
    s.fixed = false;
    s.root = Content::Root();
    s.scenes.clear();
    ContentDiagnostics diag;
    auto file = Content::ScenesDir() / "build.json";
    std::string display = Content::Display(file);
    auto text = Content::ReadFile(file);
    if (!text) {
        diag.Add(display, "", "build list not found or unreadable");
        return;
    }
    auto doc = JsonRead::ParseLimited(*text).value_or(nlohmann::json());
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        diag.Add(display, "/scenes", "expected an object with an array of scene names");
        return;
    }
    const auto& arr = doc["scenes"];
    for (size_t i = 0; i < arr.size(); ++i) {
        if (!arr[i].is_string() || arr[i].get<std::string>().empty()) {
            // A bad entry is skipped and later scenes move down: ["A", 5, "B"] gives B index 1.
            diag.Add(display, PointerJoin("/scenes", i), "expected a scene name");
            continue;
        }
        s.scenes.push_back(arr[i].get<std::string>());
    }
}

}  // namespace

const std::vector<std::string>& BuildList::Scenes() {
    State& s = GetState();
    if (!s.loaded || (!s.fixed && s.root != Content::Root())) Load(s);
    return s.scenes;
}

void BuildList::Reload() {
    Load(GetState());
}

std::optional<std::string> BuildList::NameAt(int index) {
    const auto& s = Scenes();
    if (index < 0 || index >= static_cast<int>(s.size())) return std::nullopt;
    return s[static_cast<size_t>(index)];
}

int BuildList::IndexOf(const std::string& name) {
    const auto& s = Scenes();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void BuildList::Set(std::vector<std::string> scenes) {
    State& s = GetState();
    // Counts as loaded, so a first call to Scenes() does not read the file over this list.
    s.loaded = true;
    s.fixed = true;
    s.scenes = std::move(scenes);
}

}  // namespace engine
