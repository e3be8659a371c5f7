/*
 * Backs the fixture types with their shared event list and with the scene switch made during
 * Update, and registers them for reflection. Each Field call ties a name to a member, which is how
 * a document's entry reaches it. Members left out, such as awoken and updates, are run-time state
 * that documents cannot set.
 */
#include "tests/engine/content/TestTypes.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/Reflection.h"

namespace contenttest {

// The local static is built on first use, and the reference lets callers read or change the one
// shared list.
std::vector<std::string>& Recorder::Events() {
    static std::vector<std::string> events;
    return events;
}

bool Recorder::Has(const std::string& e) {
    const auto& ev = Events();
    return std::find(ev.begin(), ev.end(), e) != ev.end();
}

void SceneSwitcher::Update() {
    // The counter rises even when next is empty, so a name set after the first Update no longer
    // triggers a load.
    if (++updates == 1 && !next.empty())
        engine::SceneManager::LoadScene(
            next, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
}

}  // namespace contenttest

ENGINE_ENUM(contenttest::Mode, "Mode", {"First", 0}, {"Second", 1});
ENGINE_STRUCT(contenttest::Reward, "Reward") {
    t.Field("quantity", &contenttest::Reward::quantity);
    t.Field("kind", &contenttest::Reward::kind);
}
ENGINE_TYPE(contenttest::TestSettings, "TestSettings", engine::DataAsset) {
    t.Field("isEnabled", &contenttest::TestSettings::isEnabled);
    t.Field("level", &contenttest::TestSettings::level);
    t.Field("languageCode", &contenttest::TestSettings::languageCode);
}
ENGINE_TYPE(contenttest::Recorder, "Recorder", engine::Component) {
    using R = contenttest::Recorder;
    t.Field("label", &R::label);
    t.Field("count", &R::count);
    t.Field("speed", &R::speed);
    t.Field("flag", &R::flag);
    t.Field("offset", &R::offset);
    t.Field("tint", &R::tint);
    t.Field("mode", &R::mode);
    t.Field("names", &R::names);
    t.Field("target", &R::target);
    t.Field("buddy", &R::buddy);
    t.Field("notes", &R::notes);
    t.Field("prefab", &R::prefab);
    t.Field("settings", &R::settings);
    t.Field("reward", &R::reward);
}
ENGINE_TYPE(contenttest::SceneSwitcher, "SceneSwitcher", engine::Component) {
    t.Field("next", &contenttest::SceneSwitcher::next);
    t.Field("additive", &contenttest::SceneSwitcher::additive);
}
