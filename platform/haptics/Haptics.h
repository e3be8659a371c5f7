#pragma once
// Stand-in for the phone's haptics library: preset patterns, constant vibration and stop. Every call is
// logged and kept in a short history; on the desktop the pattern also plays on a game controller's rumble
// motors when one is plugged in.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

const char* HapticPresetName(HapticPreset preset);

struct HapticCall {
    enum class Kind { Preset, Constant, Stop } kind = Kind::Stop;
    HapticPreset preset = HapticPreset::Selection;
    float intensity = 0;  // 0..1
    float sharpness = 0;  // 0..1
    float duration = 0;   // seconds
    bool played = false;  // false when skipped because haptics are off

    std::string ToString() const;
};

// Rumble of one preset: motor strengths 0..1 (low: heavy, high: sharp) and length.
struct RumblePattern {
    float low = 0;
    float high = 0;
    float seconds = 0;
};

class Haptics {
public:
    // The current world's haptics (a fresh history with every world).
    static Haptics& Instance();
    Haptics() = default;
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    void PlayPreset(HapticPreset preset);
    // Values outside 0..1 are clamped; a duration of 0 or less plays nothing.
    void PlayConstant(float intensity, float sharpness, float duration);
    void Stop();

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    static RumblePattern PatternOf(HapticPreset preset);
    static RumblePattern PatternOf(float intensity, float sharpness, float duration);

    // Looks for an SDL game controller or joystick with rumble (needs SDL's joystick subsystem started by
    // the app). Returns true when one is in use; without one, calls are only logged.
    bool AttachRumbleDevice();
    void DetachRumbleDevice();
    bool HasRumbleDevice() const { return device_ != nullptr || joystick_ != nullptr; }

    const std::deque<HapticCall>& History() const { return history_; }
    std::optional<HapticCall> LastCall() const;
    void ClearHistory() { history_.clear(); }

    static constexpr size_t kHistoryLimit = 256;

private:
    void Record(const HapticCall& call);
    void Rumble(const RumblePattern& p);

    bool enabled_ = true;
    std::deque<HapticCall> history_;
    void* device_ = nullptr;    // SDL_GameController*
    void* joystick_ = nullptr;  // SDL_Joystick*
    bool lookedForDevice_ = false;
    bool ownsControllerSubsystem_ = false;
};

}  // namespace engine
