/*
 * Gives the tests data, asset and component types whose members range from numbers and enums to
 * object references. Recorder's callbacks all pass through Note into one static list shared by its
 * instances, so labels have to differ for events to be told apart. SceneSwitcher counts its
 * updates to load once.
 */
#pragma once
// Reflected types the content fixtures are written with.

#include <string>
#include <vector>

#include "engine/content/TextAsset.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"

namespace contenttest {

enum class Mode { First, Second };

struct Reward {
    int quantity = 0;
    std::string kind;
};

class TestSettings : public engine::DataAsset {
public:
    bool isEnabled = false;
    int level = 0;
    std::string languageCode = "en";
    // Set by the callback, not by a document, so it shows whether Awake ran.
    bool awoken = false;
    void Awake() override { awoken = true; }
};

// Records its lifecycle into Events() as "label:Callback".
class Recorder : public engine::Component {
public:
    std::string label = "recorder";
    int count = 0;
    float speed = 0;
    bool flag = false;
    engine::Vec3 offset{0, 0, 0};
    engine::Color tint{1, 1, 1, 1};
    Mode mode = Mode::First;
    std::vector<std::string> names;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> buddy;
    engine::Ref<engine::TextAsset> notes;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<TestSettings> settings;
    Reward reward;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    static std::vector<std::string>& Events();
    static bool Has(const std::string& e);

private:
    // The label is read at call time: after it is set to "keeper", a destroy is recorded as
    // "keeper:OnDestroy".
    void Note(const char* what) { Events().push_back(label + ":" + what); }
};

// Loads another scene from its first Update, as start-up code does.
class SceneSwitcher : public engine::Component {
public:
    std::string next;
    bool additive = false;
    int updates = 0;
    void Update() override;
};

}  // namespace contenttest
