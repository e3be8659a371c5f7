/*
 * Supplies a component whose callbacks go through Log into the one list that Journal() returns.
 * The list outlives any single world, so tests clear it before they rely on its content.
 */
#pragma once
// A component that writes each callback it receives into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace probe {

// Being inline, it shares one static list among the source files that include this header.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public engine::Component {
public:
    // Read afresh at each callback, so a label set after AddComponent shows only from the next
    // line on: "p.Awake", then "a.Start".
    std::string label = "p";
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Log(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Log("Quit"); }
    void Log(const std::string& what) { Journal().push_back(label + "." + what); }
};

}  // namespace probe
