#pragma once
// A mixer asset: named groups in a hierarchy, each with a volume in decibels, and exposed parameters
// that drive group volumes by name ("SFX_Volume" -> group "SFX").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

class AudioMixer;

struct AudioMixerGroupSettings {
    std::string name;
    std::string parent;  // empty: child of the master group
    float volume = 0.f;  // dB
};

struct AudioMixerExposedParameter {
    std::string name;
    std::string group;
};

class AudioMixerGroup : public Object {
public:
    AudioMixer* GetMixer() const { return mixer_; }
    AudioMixerGroup* GetParent() const { return parent_; }
    float GetVolumeDb() const { return volumeDb_; }

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float volumeDb_ = 0.f;
};

class AudioMixer : public DataAsset {
public:
    std::vector<AudioMixerGroupSettings> groups;
    std::vector<AudioMixerExposedParameter> exposedParameters;

    AudioMixer();
    ~AudioMixer() override;

    // Sets an exposed parameter (dB, clamped to -80..20). False when no such parameter.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the group's designed volume.
    bool ClearFloat(std::string_view parameter);

    AudioMixerGroup* GetMasterGroup() const;
    AudioMixerGroup* FindGroup(std::string_view name) const;
    // Groups whose path ("Master/SFX/UI") contains the given sub-path, case-insensitively.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    // Linear gain of a group: the product of its own and its ancestors' volumes.
    static float GroupGain(const AudioMixerGroup* group);

    static float DecibelToLinear(float decibels);  // -80 dB and below are silent
    static float LinearToDecibel(float linear);    // 0 -> -80 dB

private:
    void Build() const;
    AudioMixerGroup* GroupOfParameter(std::string_view parameter) const;
    const AudioMixerGroupSettings* SettingsOf(const AudioMixerGroup* g) const;

    mutable std::vector<std::unique_ptr<AudioMixerGroup>> built_;
    mutable size_t builtFrom_ = static_cast<size_t>(-1);
};

}  // namespace engine
