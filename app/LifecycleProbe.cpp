// A component that reports its lifecycle, so a start scene proves the app loads and runs scenes.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace app {

class LifecycleProbe : public engine::Component {
public:
    std::string label = "probe";
    // Asks the app to quit after this many updates (0: never).
    int quitAfterUpdates = 0;
    engine::Ref<engine::GameObject> buddy;
    // Turns info lines off when it wakes, as the game's own start-up does outside debug mode.
    bool muteLog = false;

    void Awake() override {
        if (muteLog) engine::Log::SetEnabled(false);
        Report("Awake");
    }
    void OnEnable() override { Report("OnEnable"); }
    void Start() override {
        Report("Start");
        if (buddy) engine::Log::Info("[lifecycle] {} buddy {}", label, buddy->GetName());
    }
    void Update() override {
        ++updates_;
        if (updates_ == 1) Report("Update");
        if (quitAfterUpdates > 0 && updates_ == quitAfterUpdates) {
            Report("Quit");
            if (auto* w = engine::World::Current()) w->Quit();
        }
    }
    void OnDisable() override { Report("OnDisable"); }
    void OnDestroy() override { Report("OnDestroy"); }
    void OnApplicationQuit() override { Report("OnApplicationQuit"); }

private:
    void Report(const char* what) const { engine::Log::Info("[lifecycle] {} {}", label, what); }
    int updates_ = 0;
};

}  // namespace app

ENGINE_TYPE(app::LifecycleProbe, "LifecycleProbe", engine::Component) {
    t.Field("label", &app::LifecycleProbe::label);
    t.Field("quitAfterUpdates", &app::LifecycleProbe::quitAfterUpdates);
    t.Field("buddy", &app::LifecycleProbe::buddy);
    t.Field("muteLog", &app::LifecycleProbe::muteLog);
}
