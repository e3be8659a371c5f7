// The shipped content read as files: what every step strip of every scene can show, against the unlock
// lists of the main scene. Each item a strip may show locked needs an entry that a tap can act on, and
// each entry (the studio skills aside) must name an item some strip shows; otherwise the player meets a
// lock that never opens, or a price nobody can pay.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/StringCase.h"
#include "engine/io/Json.h"

namespace {

namespace fs = std::filesystem;
using engine::Json::Value;

const fs::path kContent = GAME_SOURCE_DIR "/content";

Value Load(const fs::path& path) {
    std::string error;
    std::optional<Value> v = engine::Json::LoadFile(path.string(), &error);
    EXPECT_TRUE(v.has_value()) << path << ": " << error;
    return v.value_or(Value::object());
}

// Calls f(type, fields) for every component of the objects and their children.
template <class F>
void EachComponent(const Value& objects, F f) {
    if (!objects.is_array()) return;
    for (const Value& o : objects) {
        for (const Value& c : o.value("components", Value::array()))
            f(c.value("type", std::string()), c.value("fields", Value::object()));
        EachComponent(o.value("children", Value::array()), f);
    }
}

// "items/tools/tool_dots" -> "tool_dots".
std::string Leaf(const Value& ref) {
    const std::string asset = ref.is_object() ? ref.value("asset", std::string()) : std::string();
    return asset.substr(asset.find_last_of('/') + 1);
}

// A model's strip id: its asset name without the last "_" part, lower-cased.
std::string ModelId(const Value& ref) {
    const std::string name = Leaf(ref);
    return engine::ToLowerAscii(name.substr(0, name.rfind('_')));
}

// The type of an entry, written by name or by number.
std::string TypeName(const Value& t) {
    if (t.is_string()) return t.get<std::string>();
    const int n = t.is_number_integer() ? t.get<int>() : -1;
    return n == 0 ? "Unlocked" : n < 0 ? "LockedUntilMet" : "UnlockOn" + std::to_string(n + 1);
}

struct Entry {
    std::string list, type;
};

struct Shipped {
    // Strip ids per scene that a level may leave locked (the painting strip's colour groups and tools).
    std::map<std::string, std::set<std::string>> lockable;
    // Every id any strip shows, the ones its level gives included.
    std::set<std::string> shown;
    // id -> its entries, one per unlock list.
    std::map<std::string, std::vector<Entry>> entries;
    size_t lists = 0;

    Shipped() {
        EachComponent(
            Load(kContent / "scenes/main.json")["objects"], [&](const std::string& type, const Value& f) {
                if (type != "UnlockManager") return;
                for (const Value& list : f.value("allUnlocks", Value::array())) {
                    ++lists;
                    for (const Value& u : list.value("unlocks", Value::array()))
                        entries[engine::ToLowerAscii(u.value("id", std::string()))].push_back(
                            {list.value("name", std::string()), TypeName(u.value("unlockType", Value()))});
                }
            });
        for (const auto& file : fs::recursive_directory_iterator(kContent / "scenes"))
            if (file.is_regular_file() && file.path().extension() == ".json") ReadScene(file.path());
        const fs::path bundles = kContent / "streaming/AssetBundles/android";
        for (const auto& dir : fs::directory_iterator(bundles)) {
            const fs::path level = dir.path() / (dir.path().filename().string() + ".json");
            if (dir.path().filename().string().rfind("level_", 0) == 0 && fs::exists(level)) ReadLevel(level);
        }
    }
    void ReadScene(const fs::path& path) {
        const std::string scene = path.stem().string();
        bool paints = false;
        std::set<std::string> groups, tools;
        EachComponent(Load(path)["objects"], [&](const std::string& type, const Value& f) {
            if (type == "BrushGroups")
                for (const Value& g : f.value("groups", Value::array()))
                    groups.insert(engine::ToLowerAscii(g.value("id", std::string())));
            if (type == "PaintingStep") {
                paints = true;
                for (const Value& t : f.value("additionalItems", Value::array()))
                    tools.insert(engine::ToLowerAscii(Leaf(t)));
            }
            if (type == "WrapStep")
                for (const Value& b : f.value("boxTemplates", Value::array()))
                    shown.insert(engine::ToLowerAscii(Leaf(b)));
        });
        if (!paints) return;
        std::set<std::string>& strip = lockable[scene];
        strip.insert(groups.begin(), groups.end());
        strip.insert(tools.begin(), tools.end());
        shown.insert(strip.begin(), strip.end());
    }
    void ReadLevel(const fs::path& path) {
        for (const Value& part : Load(path)["fields"].value("parts", Value::array()))
            for (const char* key : {"items", "secondaryItems"})
                for (const Value& m : part.value(key, Value::array()))
                    shown.insert(ModelId(m));
    }
};

const Shipped& Content() {
    static const Shipped shipped;
    return shipped;
}

bool IsSkill(const std::string& id) {
    return id.find("shop") != std::string::npos || id.find("canon") != std::string::npos ||
           id.rfind("offlinegains", 0) == 0;
}

TEST(StripUnlocksContent, TheContentHasStripsAndUnlockListsToCompare) {
    const Shipped& c = Content();
    EXPECT_GE(c.lists, 1u);
    EXPECT_GE(c.lockable.size(), 4u) << "the painting scenes were not found";
    EXPECT_TRUE(c.shown.count("gift_0")) << "the wrapping boxes were not found";
    EXPECT_TRUE(c.shown.count("bow_tie")) << "the levels' accessories were not found";
}

TEST(StripUnlocksContent, EveryColourAndToolAStripCanShowLockedOpensWithATap) {
    const Shipped& c = Content();
    for (const auto& [scene, ids] : c.lockable)
        for (const std::string& id : ids) {
            const auto it = c.entries.find(id);
            if (it == c.entries.end()) {
                ADD_FAILURE() << scene << ": " << id << " has no unlock entry: its lock never opens";
                continue;
            }
            EXPECT_EQ(it->second.size(), c.lists)
                << scene << ": " << id << " is missing from some unlock lists";
            const auto closed = std::find_if(it->second.begin(), it->second.end(),
                                             [](const Entry& e) { return e.type != "Unlocked"; });
            if (closed != it->second.end())
                ADD_FAILURE() << scene << ": " << id << " is " << closed->type << " in " << closed->list
                              << ", not on sale: a tap on its lock does nothing";
        }
}

TEST(StripUnlocksContent, EveryUnlockEntryNamesAnItemSomeStripShows) {
    const Shipped& c = Content();
    for (const auto& [id, entries] : c.entries) {
        if (IsSkill(id)) continue;
        EXPECT_TRUE(c.shown.count(id))
            << id << " (" << entries.front().list << ") is priced but no strip shows it";
    }
}

}  // namespace
