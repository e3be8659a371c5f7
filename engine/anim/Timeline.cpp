/*
 * Loads timelines from JSON and plays them on scene objects. FromJson turns a document into tracks
 * of clips and signals; a PlayableDirector then keeps a clock, which Tick advances by the frame
 * time. Both Tick and Evaluate go through Apply, which finds each track's target with GetBinding
 * and sets activation, samples animation or sends signals for the step from one time to the next.
 * Play, Pause, Resume and Stop share state_, which says whether the clock runs, and started_,
 * which says whether a playback is under way and still has to be wound up by Stop.
 */
#include "engine/anim/Timeline.h"
#include "engine/io/JsonRead.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

namespace {
using JsonDoc = nlohmann::json;

bool ParseKind(const std::string& s, TimelineTrackKind& k) {
    if (s == "Activation")
        k = TimelineTrackKind::Activation;
    else if (s == "Animation")
        k = TimelineTrackKind::Animation;
    else if (s == "Signal")
        k = TimelineTrackKind::Signal;
    else
        return false;
    return true;
}
}  // namespace

std::unique_ptr<TimelineAsset> TimelineAsset::FromJson(const JsonDoc& doc, std::string name,
                                                       std::string* error) {
    // Returning from here drops the partly filled asset, so a caller gets either a complete
    // timeline or null.
    auto fail = [&](std::string why) -> std::unique_ptr<TimelineAsset> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!doc.is_object()) return fail("a timeline document must be a JSON object");
    auto asset = std::make_unique<TimelineAsset>();
    asset->SetName(std::move(name));
    try {
        // The fallback of -1 makes GetDuration derive the length from the tracks.
        asset->duration = JsonRead::Get(doc, "duration", -1.0);
        for (const auto& t : JsonRead::Get(doc, "tracks", JsonDoc::array())) {
            TimelineTrack track;
            track.name = JsonRead::Get(t, "name", std::string());
            if (!ParseKind(JsonRead::Get(t, "kind", std::string("Activation")), track.kind))
                return fail("track '" + track.name + "' has an unknown kind");
            track.bindingPath = JsonRead::Get(t, "binding", std::string());
            track.postPlaybackActive = JsonRead::Get(t, "postPlaybackActive", false);
            for (const auto& c : JsonRead::Get(t, "clips", JsonDoc::array())) {
                TimelineClip clip;
                // start and end are mandatory: at() throws when one is missing, and the handler
                // below reports it. Equal values are accepted and give a clip of zero length.
                clip.start = c.at("start").get<double>();
                clip.end = c.at("end").get<double>();
                if (clip.end < clip.start) return fail("a clip ends before it starts");
                clip.clipIn = JsonRead::Get(c, "clipIn", 0.0);
                clip.speed = JsonRead::Get(c, "speed", 1.0);
                if (auto it = c.find("clip"); it != c.end()) {
                    if (it->is_string()) {
                        // A path that yields no clip does not fail the load; Apply skips clips
                        // that are null.
                        clip.clip = Resources::Load<AnimationClip>(it->get<std::string>());
                    } else if (it->is_object()) {
                        std::string clipError;
                        auto owned = AnimationClip::FromJson(*it, track.name, &clipError);
                        if (!owned) return fail(clipError);
                        // The shared pointer keeps an inline clip alive for as long as a copy of
                        // this TimelineClip exists; clip refers to the same object.
                        clip.ownedClip = std::shared_ptr<AnimationClip>(std::move(owned));
                        clip.clip = clip.ownedClip.get();
                    }
                }
                track.clips.push_back(std::move(clip));
            }
            for (const auto& s : JsonRead::Get(t, "signals", JsonDoc::array())) {
                TimelineSignal sig;
                sig.time = s.at("time").get<double>();
                sig.method = s.at("method").get<std::string>();
                sig.retroactive = JsonRead::Get(s, "retroactive", false);
                // The first key present wins, in the order int, float, string. With none of them
                // the argument stays default-constructed.
                if (s.contains("int"))
                    sig.arg = MethodArg(JsonRead::As<int>(s["int"], 0));
                else if (s.contains("float"))
                    sig.arg = MethodArg(s["float"].get<float>());
                else if (s.contains("string"))
                    sig.arg = MethodArg(s["string"].get<std::string>());
                track.signals.push_back(std::move(sig));
            }
            // Apply sends signals in list order, so they are sorted by time to fire
            // chronologically within one step. std::sort is not stable: signals at the same time
            // may change places.
            std::sort(track.signals.begin(), track.signals.end(),
                      [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
            asset->tracks.push_back(std::move(track));
        }
    } catch (const JsonDoc::exception& e) {
        return fail(e.what());
    }
    return asset;
}

// An explicit duration wins, including 0. Otherwise the latest clip end or signal time counts:
// clips ending at 2 and 3.5 with a signal at 4 give 4, and an asset without either gives 0.
double TimelineAsset::GetDuration() const {
    if (duration >= 0) return duration;
    double d = 0;
    for (const auto& t : tracks) {
        for (const auto& c : t.clips)
            d = std::max(d, c.end);
        for (const auto& s : t.signals)
            d = std::max(d, s.time);
    }
    return d;
}

// Looks for the target in three steps: the binding set for this index, then the track's path
// searched from the director's transform, then, when that path is empty, the director's own
// object. Null means there is no target, and Apply skips the track.
GameObject* PlayableDirector::GetBinding(size_t track) const {
    if (track < bindings.size() && bindings[track]) return bindings[track].Get();
    if (!playableAsset || track >= playableAsset->tracks.size()) return nullptr;
    const std::string& path = playableAsset->tracks[track].bindingPath;
    if (path.empty()) return GetGameObject();
    Transform* t = GetTransform()->Find(path);
    return t ? t->GetGameObject() : nullptr;
}

double PlayableDirector::GetDuration() const {
    return playableAsset ? playableAsset->GetDuration() : 0.0;
}

// Only moves the clock, with negative times raised to 0. Nothing is applied and the signals passed
// over are not sent; Evaluate shows the new time.
void PlayableDirector::SetTime(double t) {
    time_ = std::max(0.0, t);
}

// Starts from initialTime after a Stop or on first use, but goes on from the current time after
// Pause, because started_ is still set then. The played event is raised in both cases.
void PlayableDirector::Play() {
    if (!playableAsset) return;
    if (World* w = World::Current()) w->GetSystem<AnimationSystem>()->Track(this);
    if (!started_) {
        time_ = initialTime;
        started_ = true;
        // Shows the first frame at once instead of on the next Tick. from equals to here, so Apply
        // sends a signal only if both it and the start time are at 0.
        Apply(time_, time_, true);
    }
    state_ = PlayState::Playing;
    everPlayed_ = true;
    played.Invoke(this);
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    paused.Invoke(this);
}

// Unlike Play, continuing a started playback raises no event.
void PlayableDirector::Resume() {
    if (!started_) {
        Play();
        return;
    }
    state_ = PlayState::Playing;
}

// Rewinds to 0 and raises stopped only if a playback was under way, so repeated calls stay silent.
// started_ is cleared before any object is switched: if that disables the director, OnDisable
// finds nothing left to stop.
void PlayableDirector::Stop() {
    const bool wasStarted = started_;
    state_ = PlayState::Paused;
    started_ = false;
    time_ = 0;
    if (wasStarted) {
        ResetActivation();
        stopped.Invoke(this);
    }
}

void PlayableDirector::ResetActivation() {
    if (!playableAsset) return;
    for (size_t i = 0; i < playableAsset->tracks.size(); ++i) {
        const auto& track = playableAsset->tracks[i];
        if (track.kind != TimelineTrackKind::Activation) continue;
        // The director's own object is left out, as in Apply, so an activation track cannot switch
        // off the object that plays it.
        if (GameObject* go = GetBinding(i); go && go != GetGameObject())
            go->SetActive(track.postPlaybackActive);
    }
}

// Signals are off, so scrubbing with SetTime and Evaluate can be repeated without calling any
// methods.
void PlayableDirector::Evaluate() {
    Apply(time_, time_, false);
}

void PlayableDirector::Apply(double from, double to, bool fireSignals) {
    // The local reference keeps the loop on one asset even if a signal handler assigns another to
    // playableAsset. It is tested again after each track in case the asset has gone.
    Ref<TimelineAsset> asset = playableAsset;
    if (!asset) return;
    for (size_t i = 0; i < asset->tracks.size(); ++i) {
        const TimelineTrack& track = asset->tracks[i];
        GameObject* target = GetBinding(i);
        if (!target) continue;
        switch (track.kind) {
            case TimelineTrackKind::Activation: {
                bool active = false;
                // The end is exclusive: with clips 0 to 2 and 2 to 4, time 2 belongs to the second
                // alone. SetActive is called only when the state really changes.
                for (const auto& c : track.clips)
                    active = active || (to >= c.start && to < c.end);
                if (target != GetGameObject() && target->IsActiveSelf() != active) target->SetActive(active);
                break;
            }
            case TimelineTrackKind::Animation: {
                for (const auto& c : track.clips) {
                    // The end is inclusive here, unlike activation, so the last pose is still
                    // applied when the timeline is clamped to its duration.
                    if (!c.clip || to < c.start || to > c.end) continue;
                    // For a clip with start 2, clipIn 0.5 and speed 2, time 3 gives 0.5 + (3 - 2)
                    // * 2 = 2.5 seconds into the animation, which WrapTime then maps into the
                    // clip.
                    const double local = c.clipIn + (to - c.start) * c.speed;
                    c.clip->SampleAnimation(target, c.clip->WrapTime(static_cast<float>(local)));
                }
                break;
            }
            case TimelineTrackKind::Signal: {
                if (!fireSignals) break;
                for (const auto& s : track.signals) {
                    // A step covers the times after from up to and including to. Going from 1.0 to
                    // 1.5 fires a signal at 1.5, and the next step, starting at 1.5, does not
                    // repeat it. The second half lets a signal at 0 fire when playback starts
                    // there.
                    const bool crossed =
                        (s.time > from && s.time <= to) || (from == to && s.time == to && from == 0);
                    if (crossed)
                        target->SendMessage(s.method, s.arg, SendMessageOptions::DontRequireReceiver);
                    // A handler may destroy this director, so no member may be touched before this
                    // check.
                    if (!IsAlive(this)) return;
                }
                break;
            }
        }
        if (!asset) return;
    }
}

void PlayableDirector::Tick(float scaledDt, float unscaledDt) {
    if (state_ != PlayState::Playing || !IsActiveAndEnabled() || !playableAsset) return;
    // In Manual mode the clock moves only through calls such as SetTime, and Evaluate applies it.
    if (timeUpdateMode == DirectorUpdateMode::Manual) return;
    const double dt =
        (timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaledDt : scaledDt) * speed_;
    const double duration = GetDuration();
    const double from = time_;
    double to = time_ + dt;
    if (to >= duration) {
        switch (extrapolationMode) {
            case DirectorWrapMode::Hold:
                // The state stays Playing, so later ticks come back here and apply the end pose
                // again.
                Apply(from, duration, true);
                time_ = duration;
                return;
            case DirectorWrapMode::Loop:
                // A zero length would make the fmod below return NaN.
                if (duration <= 0) return;
                Apply(from, duration, true);
                if (!IsAlive(this)) return;
                // With a duration of 4, a step from 3.9 to 4.2 first plays 3.9 to 4 and then wraps
                // to 0.2. The second Apply starts just below 0 so that a signal at exactly 0
                // passes its "after from" test.
                to = std::fmod(to, duration);
                Apply(-1e-9, to, true);
                time_ = to;
                return;
            case DirectorWrapMode::None:
                Apply(from, duration, true);
                if (!IsAlive(this)) return;
                // Apply has already played the rest up to the end, so signals at the end time go
                // out before Stop rewinds and raises stopped.
                Stop();
                return;
        }
    }
    // Stored before applying, so a handler reads the new time, and a SetTime or Stop made by a
    // handler is not overwritten.
    time_ = to;
    Apply(from, to, true);
}

void PlayableDirector::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<AnimationSystem>()->Track(this);
    // everPlayed_ is not reset by Stop, so automatic play happens at most once; enabling the
    // component again does not restart the timeline.
    if (playOnAwake && !everPlayed_) Play();
}

void PlayableDirector::OnDisable() {
    if (started_) Stop();
}

namespace {
const bool g_timelineLoader = [] {
    Resources::RegisterLoader(".timeline", [](const AssetSource& src) -> std::unique_ptr<Object> {
        std::string error;
        auto parsed = JsonRead::ParseLimited(src.data, &error);
        const JsonDoc doc = parsed ? std::move(*parsed) : JsonDoc();
        std::unique_ptr<TimelineAsset> t =
            error.empty() ? TimelineAsset::FromJson(doc, src.name, &error) : nullptr;
        if (!t) Log::Error("Timeline: cannot read '{}': {}", src.file.string(), error);
        return t;
    });
    return true;
}();
}  // namespace

}  // namespace engine

// These numbers match the order of the enumerators in the header, so a change there has to be
// repeated here.
ENGINE_ENUM(engine::DirectorWrapMode, "DirectorWrapMode", {"Hold", 0}, {"Loop", 1}, {"None", 2});
ENGINE_ENUM(engine::DirectorUpdateMode, "DirectorUpdateMode", {"GameTime", 0}, {"UnscaledGameTime", 1},
            {"Manual", 2});
ENGINE_TYPE(engine::TimelineAsset, "TimelineAsset", engine::Object) {}
ENGINE_TYPE(engine::PlayableDirector, "PlayableDirector", engine::Component) {
    using D = engine::PlayableDirector;
    t.Field("playableAsset", &D::playableAsset)
        .Field("bindings", &D::bindings)
        .Field("playOnAwake", &D::playOnAwake)
        .Field("extrapolationMode", &D::extrapolationMode)
        .Field("timeUpdateMode", &D::timeUpdateMode)
        .Field("initialTime", &D::initialTime);
    t.Method("Play", &D::Play)
        .Method("Pause", &D::Pause)
        .Method("Resume", &D::Resume)
        .Method("Stop", &D::Stop);
}
