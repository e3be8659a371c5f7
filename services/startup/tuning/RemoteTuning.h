#pragma once
// The start-up's registry of remote values. Each module registers its own keys (key, target, check) with
// GAME_REMOTE_TUNING; the start-up pass applies them once the remote values are in, so the pass never
// needs to know the modules it tunes.

#include <functional>
#include <string>
#include <vector>

class RemoteTuning {
public:
    // Where the values come from; the start-up pass reads the remote configuration.
    struct Source {
        std::function<int(const std::string&, int)> getInt;
        std::function<bool(const std::string&, bool)> getBool;
        std::function<float(const std::string&, float)> getFloat;
    };
    // Values first, then the fixed switches and the values derived from others.
    enum class Phase { Values = 0, Derived = 1 };
    using Module = void (*)();

    static bool Register(const char* name, Module module, Phase phase = Phase::Values);

    // Called from a module's function while the values are applied.
    static void Int(const std::string& key, int& target);
    // With a fixed fallback instead of the target's present value.
    static void Int(const std::string& key, int& target, int fallback);
    // A list index or price factor below zero would index outside the lists or pay the player.
    static void NonNegativeInt(const std::string& key, int& target);
    static void Bool(const std::string& key, bool& target);
    static void Float(const std::string& key, float& target);
    // Speed factors at or below 0.01, not a number or infinite fall back to 1.
    static void Speed(const std::string& key, float& target);

    // Runs every registered module, phase by phase.
    static void Apply(const Source& source);
    // The registered module names, in the order they run.
    static std::vector<std::string> Modules();
};

// GAME_REMOTE_TUNING(Name) { RemoteTuning::Int("key", Holder::value); ... }
#define GAME_REMOTE_TUNING_PHASE(Name, Phase)                         \
    static void Name##RemoteTuning();                                 \
    [[maybe_unused]] static const bool Name##RemoteTuningRegistered = \
        RemoteTuning::Register(#Name, &Name##RemoteTuning, Phase);    \
    static void Name##RemoteTuning()
#define GAME_REMOTE_TUNING(Name) GAME_REMOTE_TUNING_PHASE(Name, RemoteTuning::Phase::Values)
