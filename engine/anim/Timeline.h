#pragma once
// Timelines: an asset of tracks (activation, animation, signals) played by a director on bound objects.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class TimelineTrackKind { Activation, Animation, Signal };

struct TimelineClip {
    double start = 0, end = 0;
    Ref<AnimationClip> clip;  // animation tracks
    std::shared_ptr<AnimationClip> ownedClip;
    double clipIn = 0;  // seconds into the clip at `start`
    double speed = 1;
};

struct TimelineSignal {
    double time = 0;
    std::string method;
    MethodArg arg;
    bool retroactive = false;
};

struct TimelineTrack {
    std::string name;
    TimelineTrackKind kind = TimelineTrackKind::Activation;
    std::string bindingPath;  // relative to the director's object when no binding is set
    std::vector<TimelineClip> clips;
    std::vector<TimelineSignal> signals;
    bool postPlaybackActive = false;  // activation tracks: state once the director stops
};

class TimelineAsset : public Object {
public:
    std::vector<TimelineTrack> tracks;
    double duration = -1;  // < 0: the end of the last clip or signal

    // {"duration", "tracks": [{"name", "kind": "Activation|Animation|Signal", "binding": "path",
    // "clips": [{"start", "end", "clip": path|{inline}, "clipIn", "speed"}], "signals": [{"time", "method",
    // "int"|"float"|"string"}]}]}
    static std::unique_ptr<TimelineAsset> FromJson(const nlohmann::json& doc, std::string name,
                                                   std::string* error);
    double GetDuration() const;
};

enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };
enum class PlayState { Paused, Playing };

class PlayableDirector : public Component {
public:
    // Designer-set.
    Ref<TimelineAsset> playableAsset;
    std::vector<Ref<GameObject>> bindings;  // per track, in track order; null: the track's binding path
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    double initialTime = 0;

    Event<PlayableDirector*> played, paused, stopped;

    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Applies the timeline at the current time without advancing it.
    void Evaluate();
    double GetTime() const { return time_; }
    void SetTime(double t);
    double GetDuration() const;
    PlayState GetState() const { return state_; }
    // The root playable's speed (1 = normal); 0 holds time.
    void SetSpeed(double s) { speed_ = s; }
    double GetSpeed() const { return speed_; }
    GameObject* GetBinding(size_t track) const;

    void Tick(float scaledDt, float unscaledDt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(double from, double to, bool fireSignals);
    void ResetActivation();

    double time_ = 0;
    double speed_ = 1;
    PlayState state_ = PlayState::Paused;
    bool started_ = false;
    bool everPlayed_ = false;
};

}  // namespace engine
