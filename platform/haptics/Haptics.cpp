/*
 * Turns vibration requests into two motor strengths and a length, logs them, and plays them on a
 * rumble device opened through SDL. A play request becomes a HapticCall, which Record stores
 * before Rumble drives the motors, so the history fills even with no device attached. The enabled
 * flag is read when a play call is made and decides whether Rumble is reached. Instance makes one
 * automatic device search per object; the device found stays open until it is detached, and has to
 * be closed before the controller subsystem is shut down.
 */
#include "platform/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/common/PlatformLog.h"
#include "platform/common/WorldService.h"

namespace engine {
namespace {

// The self-comparison is true only for NaN, which std::clamp would pass straight through and which
// must not reach the integer casts in Rumble.
float Clamp01(float v) {
    return v != v ? 0.f : std::clamp(v, 0.f, 1.f);
}

// Two decimals are for the log only: a duration of 0.004 prints as 0.00 although it still counts
// as positive. snprintf cuts longer text to fit the buffer.
std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

// Returns string literals, so the caller never frees them. With no default case, the compiler can
// warn when a new enumerator lacks a name; a value outside the enum falls through to "unknown".
const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "selection";
        case HapticPreset::Success:
            return "success";
        case HapticPreset::Warning:
            return "warning";
        case HapticPreset::Failure:
            return "failure";
        case HapticPreset::LightImpact:
            return "light impact";
        case HapticPreset::MediumImpact:
            return "medium impact";
        case HapticPreset::HeavyImpact:
            return "heavy impact";
        case HapticPreset::RigidImpact:
            return "rigid impact";
        case HapticPreset::SoftImpact:
            return "soft impact";
    }
    return "unknown";
}

// Stop returns early and so never gets the "(off)" suffix. A constant call of zero length does get
// it even while haptics are enabled, because PlayConstant marks it as not played.
std::string HapticCall::ToString() const {
    std::string s;
    switch (kind) {
        case Kind::Preset:
            s = std::string("Haptics: preset ") + HapticPresetName(preset);
            break;
        case Kind::Constant:
            s = "Haptics: constant intensity " + Fmt(intensity) + " sharpness " + Fmt(sharpness) +
                " duration " + Fmt(duration) + "s";
            break;
        case Kind::Stop:
            return "Haptics: stop";
    }
    return played ? s : s + " (off)";
}

Haptics& Haptics::Instance() {
    Haptics& h = WorldInstance<Haptics>();
    // Set before the search, so a search that finds nothing is not repeated on later calls. A
    // controller plugged in afterwards needs an explicit AttachRumbleDevice.
    if (!h.lookedForDevice_) {
        h.lookedForDevice_ = true;
        // On the desktop (SDL video is up) a plugged-in controller plays the patterns.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 &&
            SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            // Remembers that the subsystem was started here, so the destructor leaves alone one
            // that the app had already started.
            h.ownsControllerSubsystem_ = true;
        }
        h.AttachRumbleDevice();
    }
    return h;
}

// The device is closed first because its handle belongs to the subsystem that the next line may
// shut down.
Haptics::~Haptics() {
    DetachRumbleDevice();
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Fields are low motor, high motor and seconds. HeavyImpact, for example, runs the low motor at
// full strength and the high one at 0.6 for 80 ms. An unlisted value gives the all-zero pattern,
// which Rumble turns into a stop.
RumblePattern Haptics::PatternOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0.f, 0.35f, 0.02f};
        case HapticPreset::Success:
            return {0.4f, 0.6f, 0.15f};
        case HapticPreset::Warning:
            return {0.6f, 0.5f, 0.2f};
        case HapticPreset::Failure:
            return {0.8f, 0.4f, 0.3f};
        case HapticPreset::LightImpact:
            return {0.2f, 0.3f, 0.04f};
        case HapticPreset::MediumImpact:
            return {0.5f, 0.5f, 0.06f};
        case HapticPreset::HeavyImpact:
            return {1.f, 0.6f, 0.08f};
        case HapticPreset::RigidImpact:
            return {0.3f, 1.f, 0.03f};
        case HapticPreset::SoftImpact:
            return {0.4f, 0.1f, 0.07f};
    }
    return {};
}

// Sharpness shifts the balance while intensity scales both motors. Intensity 0.8 gives low 0.8 and
// high 0.4 at sharpness 0, 0.6 on both at 0.5, and low 0.4 and high 0.8 at 1.
RumblePattern Haptics::PatternOf(float intensity, float sharpness, float duration) {
    intensity = Clamp01(intensity);
    sharpness = Clamp01(sharpness);
    // Sharp patterns lean on the small fast motor, soft ones on the big slow one.
    return {intensity * (1.f - 0.5f * sharpness), intensity * (0.5f + 0.5f * sharpness),
            std::max(duration, 0.f)};
}

// Disabling also silences a pattern still running. That stop goes straight to Rumble, so it adds
// no Stop entry to the history.
void Haptics::SetEnabled(bool enabled) {
    enabled_ = enabled;
    platform_detail::LogInfo(enabled ? "Haptics: enabled" : "Haptics: disabled");
    if (!enabled) Rumble({});
}

void Haptics::PlayPreset(HapticPreset preset) {
    HapticCall c;
    c.kind = HapticCall::Kind::Preset;
    c.preset = preset;
    c.played = enabled_;
    const RumblePattern p = PatternOf(preset);
    // A preset has no single intensity, so the stronger motor is recorded: Success, with 0.4 and
    // 0.6, is stored as 0.6. Its sharpness stays 0.
    c.intensity = std::max(p.low, p.high);
    c.duration = p.seconds;
    Record(c);
    if (c.played) Rumble(p);
}

void Haptics::PlayConstant(float intensity, float sharpness, float duration) {
    HapticCall c;
    c.kind = HapticCall::Kind::Constant;
    c.intensity = Clamp01(intensity);
    c.sharpness = Clamp01(sharpness);
    // NaN needs its own test because std::max(NaN, 0.f) returns its first argument, the NaN.
    c.duration = duration != duration ? 0.f : std::max(duration, 0.f);
    c.played = enabled_ && c.duration > 0.f;
    Record(c);
    if (c.played) Rumble(PatternOf(c.intensity, c.sharpness, c.duration));
}

void Haptics::Stop() {
    HapticCall c;
    c.kind = HapticCall::Kind::Stop;
    // A stop counts as played even while haptics are disabled, since it is carried out regardless
    // of enabled_.
    c.played = true;
    Record(c);
    Rumble({});
}

// Returns a copy, which stays valid when the history is later trimmed or cleared.
std::optional<HapticCall> Haptics::LastCall() const {
    if (history_.empty()) return std::nullopt;
    return history_.back();
}

// Oldest entries go first: storing call 257 drops call 1.
void Haptics::Record(const HapticCall& call) {
    platform_detail::LogInfo(call.ToString());
    history_.push_back(call);
    while (history_.size() > kHistoryLimit)
        history_.pop_front();
}

// The first device with rumble wins, and any earlier one is closed beforehand, so at most one of
// device_ and joystick_ is set. Devices without rumble are closed again before the loop moves on.
// False means nothing is attached, even if something was before the call.
bool Haptics::AttachRumbleDevice() {
    DetachRumbleDevice();
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return false;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* gc = SDL_GameControllerOpen(i)) {
                if (SDL_GameControllerHasRumble(gc)) {
                    device_ = gc;
                    platform_detail::LogInfo(std::string("Haptics: rumble on ") + SDL_GameControllerName(gc));
                    return true;
                }
                SDL_GameControllerClose(gc);
            }
        } else if (SDL_Joystick* js = SDL_JoystickOpen(i)) {
            if (SDL_JoystickHasRumble(js)) {
                joystick_ = js;
                platform_detail::LogInfo(std::string("Haptics: rumble on ") + SDL_JoystickName(js));
                return true;
            }
            SDL_JoystickClose(js);
        }
    }
    return false;
}

// Clearing both pointers makes a second call harmless and makes HasRumbleDevice report false.
void Haptics::DetachRumbleDevice() {
    if (device_) SDL_GameControllerClose(static_cast<SDL_GameController*>(device_));
    if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    device_ = nullptr;
    joystick_ = nullptr;
}

void Haptics::Rumble(const RumblePattern& p) {
    if (!HasRumbleDevice()) return;
    const auto low = static_cast<Uint16>(Clamp01(p.low) * 65535.f);
    const auto high = static_cast<Uint16>(Clamp01(p.high) * 65535.f);
    const auto ms = static_cast<Uint32>(std::max(p.seconds, 0.f) * 1000.f);
    if (device_) {
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(device_), ms ? low : 0, ms ? high : 0, ms);
    } else {
        SDL_JoystickRumble(static_cast<SDL_Joystick*>(joystick_), ms ? low : 0, ms ? high : 0, ms);
    }
}

}  // namespace engine
