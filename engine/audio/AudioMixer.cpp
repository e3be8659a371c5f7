/*
 * Builds a tree of mixer groups from the asset's flat settings and computes gains from it. The
 * tree is made on demand: group lookups call Build first, and parameter calls reach it through
 * FindGroup. Runtime volume changes touch only the built groups, so the settings keep the designed
 * values that ClearFloat restores.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"

namespace engine {

namespace {

std::string PathOf(const AudioMixerGroup* g) {
    std::string path = g->GetName();
    for (const AudioMixerGroup* p = g->GetParent(); p; p = p->GetParent())
        path = p->GetName() + "/" + path;
    return path;
}

}  // namespace

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

float AudioMixer::DecibelToLinear(float decibels) {
    // Written as a negated comparison so that NaN also ends up silent. Above the floor, 20 dB is a
    // gain of 10 and -6 dB about 0.5.
    if (!(decibels > -80.f)) return 0.f;
    return std::pow(10.f, decibels / 20.f);
}

float AudioMixer::LinearToDecibel(float linear) {
    // 0.0001 is exactly the -80 dB point; zero, negative and NaN input stop here before the
    // logarithm.
    if (!(linear > 0.0001f)) return -80.f;
    return std::max(-80.f, 20.f * std::log10(linear));
}

// Rebuilds when the number of settings differs from the last build. A rebuild destroys the old
// groups, so pointers handed out earlier end with them, and volumes start again from the settings.
// It is const because lookups are; only mutable members change.
void AudioMixer::Build() const {
    if (builtFrom_ == groups.size() && !built_.empty()) return;
    built_.clear();
    auto master = std::make_unique<AudioMixerGroup>();
    master->SetName("Master");
    master->mixer_ = const_cast<AudioMixer*>(this);
    // The master always sits at index 0; the loops below start at 1 and rely on that.
    built_.push_back(std::move(master));
    for (const auto& s : groups) {
        // A settings entry for the master only sets its volume, so no second master is created.
        if (EqualsIgnoreCase(s.name, "Master")) {
            built_[0]->volumeDb_ = s.volume;
            continue;
        }
        auto g = std::make_unique<AudioMixerGroup>();
        g->SetName(s.name);
        g->mixer_ = const_cast<AudioMixer*>(this);
        g->volumeDb_ = s.volume;
        built_.push_back(std::move(g));
    }
    builtFrom_ = groups.size();
    // Parents are resolved after all groups exist; a missing or cyclic parent falls back to the master.
    for (size_t i = 1; i < built_.size(); ++i) {
        const AudioMixerGroupSettings* s = SettingsOf(built_[i].get());
        // The master is the default parent. Without a break, the last group with a matching name
        // wins, and a group is never its own parent.
        AudioMixerGroup* parent = built_[0].get();
        if (s && !s->parent.empty()) {
            for (const auto& g : built_)
                if (g.get() != built_[i].get() && EqualsIgnoreCase(g->GetName(), s->parent)) parent = g.get();
        }
        built_[i]->parent_ = parent;
    }
    for (size_t i = 1; i < built_.size(); ++i) {
        int depth = 0;
        for (AudioMixerGroup* p = built_[i]->parent_; p; p = p->parent_) {
            // A chain without a cycle cannot have more steps than there are groups. With A under B
            // and B under A, size is 3, so the fourth step from A exposes the loop; A moves under
            // the master and B stays under A.
            if (++depth > static_cast<int>(built_.size())) {
                Log::Error("AudioMixer '{}': group '{}' has a parent cycle", GetName(), built_[i]->GetName());
                built_[i]->parent_ = built_[0].get();
                break;
            }
        }
    }
}

const AudioMixerGroupSettings* AudioMixer::SettingsOf(const AudioMixerGroup* g) const {
    for (const auto& s : groups)
        if (s.name == g->GetName()) return &s;
    return nullptr;
}

AudioMixerGroup* AudioMixer::GetMasterGroup() const {
    Build();
    return built_.front().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    Build();
    // The master is in the list too, so it can be found by name; among duplicates the first wins.
    for (const auto& g : built_)
        if (EqualsIgnoreCase(g->GetName(), name)) return g.get();
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    Build();
    std::vector<AudioMixerGroup*> out;
    const std::string want = ToLowerAscii(subPath);
    // The whole path is searched, so "sfx" also finds the groups below SFX, and an empty sub-path
    // matches every group.
    for (const auto& g : built_)
        if (ToLowerAscii(PathOf(g.get())).find(want) != std::string::npos) out.push_back(g.get());
    return out;
}

// Parameter names must match in case, while the group lookup ignores it. Null means an unknown
// parameter or one whose group does not exist.
AudioMixerGroup* AudioMixer::GroupOfParameter(std::string_view parameter) const {
    for (const auto& p : exposedParameters)
        if (p.name == parameter) return FindGroup(p.group);
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    AudioMixerGroup* g = GroupOfParameter(parameter);
    if (!g) return false;
    // std::clamp would let NaN through, so it is turned into silence first.
    g->volumeDb_ = std::isnan(decibels) ? -80.f : std::clamp(decibels, -80.f, 20.f);
    return true;
}

// Leaves decibels untouched when it returns false.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    AudioMixerGroup* g = GroupOfParameter(parameter);
    if (!g) return false;
    decibels = g->volumeDb_;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    AudioMixerGroup* g = GroupOfParameter(parameter);
    if (!g) return false;
    const AudioMixerGroupSettings* s = SettingsOf(g);
    g->volumeDb_ = s ? s->volume : 0.f;
    return true;
}

// Decibels are converted per level and multiplied: -20 dB under -20 dB gives 0.1 * 0.1 = 0.01. One
// silent ancestor mutes the whole branch, and a null group gives 1.
float AudioMixer::GroupGain(const AudioMixerGroup* group) {
    float gain = 1.f;
    for (const AudioMixerGroup* g = group; g; g = g->GetParent())
        gain *= DecibelToLinear(g->GetVolumeDb());
    return gain;
}

}  // namespace engine

ENGINE_STRUCT(engine::AudioMixerGroupSettings, "AudioMixerGroupSettings") {
    t.Field("name", &engine::AudioMixerGroupSettings::name)
        .Field("parent", &engine::AudioMixerGroupSettings::parent)
        .Field("volume", &engine::AudioMixerGroupSettings::volume);
}

ENGINE_STRUCT(engine::AudioMixerExposedParameter, "AudioMixerExposedParameter") {
    t.Field("name", &engine::AudioMixerExposedParameter::name)
        .Field("group", &engine::AudioMixerExposedParameter::group);
}

// Only the settings are registered; the built tree is derived from them.
ENGINE_TYPE(engine::AudioMixer, "AudioMixer", engine::DataAsset) {
    t.Field("groups", &engine::AudioMixer::groups)
        .Field("exposedParameters", &engine::AudioMixer::exposedParameters);
}

ENGINE_TYPE(engine::AudioMixerGroup, "AudioMixerGroup", engine::Object) {}
