/*
 * Checks audio from raw WAV bytes up to mixed output. Small helpers build WAV files in memory for
 * the decoder, and the mixer tests compare group gains with hand-worked decibel values. The world
 * tests play sources and the sound library into a device that keeps only a peak; their tones are
 * constant, so the peak equals the product of the volumes in force, and it is reset before a new
 * span is measured. The last group calls Advance directly and records every sample, so it can
 * check single frames and channels.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// RIFF numbers are little-endian, so the low byte goes first whatever the host's order: 0xFFFE is
// written as FE FF.
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
// Lowest byte first again: 36 becomes 24 00 00 00.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Builds a 44-byte header followed by the samples. The arguments are written unchecked, which lets
// the rejection tests ask for zero channels or an unsupported bit depth.
std::string Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    Put32(s, static_cast<uint32_t>(36 + samples.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, tag);
    Put16(s, channels);
    Put32(s, rate);
    // Bytes per second: 22050 Hz x 1 channel x 16 bits / 8 = 44100.
    Put32(s, rate * channels * bits / 8);
    // Bytes per frame across all channels: 8-bit stereo gives 2.
    Put16(s, static_cast<uint16_t>(channels * bits / 8));
    Put16(s, bits);
    s += "data";
    Put32(s, static_cast<uint32_t>(samples.size()));
    return s + samples;
}

std::string Pcm16(std::initializer_list<int16_t> v) {
    std::string s;
    for (int16_t x : v)
        Put16(s, static_cast<uint16_t>(x));
    return s;
}

// The fmt chunk of the extensible header is 40 bytes; the real sample format sits in its GUID.
std::string WavExtensible(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits,
                          const std::string& samples) {
    std::string s = "RIFF";
    // The longer fmt chunk makes the header 68 bytes, less the 8 that RIFF does not count.
    Put32(s, static_cast<uint32_t>(60 + samples.size()));
    s += "WAVEfmt ";
    Put32(s, 40);
    // This tag marks the extensible layout, so a decoder has to read the sub-format further on.
    Put16(s, 0xFFFE);
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * channels * bits / 8);
    Put16(s, static_cast<uint16_t>(channels * bits / 8));
    Put16(s, bits);
    // Size of the extension after this field: 2 bytes of valid bits, 4 of channel mask and a
    // 16-byte GUID.
    Put16(s, 22);
    Put16(s, bits);
    Put32(s, 0);
    // The GUID's first two bytes carry the format tag; with the 14 zero bytes below it reaches its
    // 16.
    Put16(s, subTag);
    s.append(14, '\0');
    s += "data";
    Put32(s, static_cast<uint32_t>(samples.size()));
    return s + samples;
}

// A chunk of odd size (padded to even) between fmt and data.
std::string WithOddChunk(std::string wav) {
    // Offset 36 is where "data" starts in a file from Wav: 12 bytes of RIFF header, 8 of chunk
    // header and 16 of fmt. The literal is split because "\x00abc" would be read as one long hex
    // escape, and its length of 12 is passed because it contains zero bytes.
    return wav.insert(36, std::string("LIST\x03\x00\x00\x00"
                                      "abc\x00",
                                      12));
}

TEST(AudioClipTest, DecodesSampleFormats) {
    struct Case {
        const char* name;
        std::string file;
        int channels;
        std::vector<float> expected;
    };
    // The floats are copied in the host's byte order, which matches the file format on a
    // little-endian machine.
    std::string f32;
    for (float x : {0.25f, -0.5f}) {
        char b[4];
        std::memcpy(b, &x, 4);
        f32.append(b, 4);
    }
    // Three bytes a sample, low byte first: 0x400000 / 0x800000 = 0.5. Built from a character list
    // because a plain literal would end at the first zero byte.
    std::string pcm24 = {'\x00', '\x00', '\x40', '\x00', '\x00', '\xC0'};  // +0.5, -0.5
    // 16-bit samples are divided by 32768, so -32768 is exactly -1. 8-bit samples are unsigned
    // around 0x80: (0xC0 - 0x80) / 128 = 0.5.
    const Case cases[] = {
        {"pcm16 mono", Wav(1, 1, 22050, 16, Pcm16({16384, -32768})), 1, {0.5f, -1.f}},
        {"pcm8 stereo", Wav(1, 2, 8000, 8, std::string{'\x80', '\xC0'}), 2, {0.f, 0.5f}},
        {"pcm24", Wav(1, 1, 48000, 24, pcm24), 1, {0.5f, -0.5f}},
        {"float32", Wav(3, 1, 44100, 32, f32), 1, {0.25f, -0.5f}},
        {"extensible pcm16", WavExtensible(1, 1, 22050, 16, Pcm16({16384})), 1, {0.5f}},
        {"odd chunk before data", WithOddChunk(Wav(1, 1, 22050, 16, Pcm16({-16384}))), 1, {-0.5f}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = AudioClip::FromWav(c.file, c.name, &error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_EQ(clip->GetChannels(), c.channels) << c.name;
        // Stops the test on a wrong size, since the loop below indexes the clip by the expected
        // count.
        ASSERT_EQ(clip->GetData().size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->GetData()[i], c.expected[i], 1e-4) << c.name;
    }
}

TEST(AudioClipTest, RejectsBrokenFilesWithoutReadingPastThem) {
    const std::string good = Wav(1, 1, 22050, 16, Pcm16({1, 2, 3, 4}));
    // Every truncation either decodes a prefix or fails cleanly.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        auto clip = AudioClip::FromWav(std::string_view(good).substr(0, n), "cut", &error);
        // A cut inside the sample data may still give a shorter clip, so only a failure has to
        // come with a message.
        if (!clip) {
            EXPECT_FALSE(error.empty()) << n;
        }
    }
    // The rows aim to fail for one reason each: nine channels get 18 bytes, one whole frame, so
    // lack of data is not the cause. Tag 7 appears at 8 and 32 bits because a valid depth must not
    // make an unsupported format pass.
    const struct {
        const char* name;
        std::string file;
    } bad[] = {
        {"not riff", "hello world, not a wave"},
        {"no fmt", std::string("RIFF\x04\x00\x00\x00WAVE", 12)},
        {"mulaw", Wav(7, 1, 8000, 8, "ab")},
        {"zero channels", Wav(1, 0, 8000, 16, "ab")},
        {"odd bits", Wav(1, 1, 8000, 12, "ab")},
        {"float16", Wav(3, 1, 8000, 16, "ab")},
        {"mulaw32", Wav(7, 1, 8000, 32, "abcd")},
        {"nine channels", Wav(1, 9, 8000, 16, std::string(18, 'a'))},
        {"slow rate", Wav(1, 1, 999, 16, "ab")},
    };
    for (const auto& b : bad) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(b.file, b.name, &error)) << b.name;
        EXPECT_FALSE(error.empty()) << b.name;
    }
}

TEST(AudioClipTest, SamplesInterpolateFromTheFirstFrame) {
    // Five values in two channels make two whole frames; the fifth has no partner.
    auto clip = AudioClip::Create("two", 2, 8000, {0.f, 1.f, 0.5f, -1.f, 9.f});  // the odd sample is cut
    EXPECT_EQ(clip->GetSamples(), 2);
    // Halfway, channel 0 lies between 0 and 0.5, giving 0.25, and channel 1 between 1 and -1,
    // giving 0. Frame 1.5 has no following frame, so the last value is held at 0.5. Positions
    // before the start or from frame 2 on are silent.
    const struct {
        double frame;
        int channel;
        float value;
    } table[] = {{0.0, 0, 0.f},  {0.0, 1, 1.f},  {0.5, 0, 0.25f}, {0.5, 1, 0.f},
                 {1.0, 1, -1.f}, {1.5, 0, 0.5f}, {2.0, 0, 0.f},   {-0.5, 0, 0.f}};
    for (const auto& row : table)
        EXPECT_FLOAT_EQ(clip->SampleAt(row.frame, row.channel), row.value) << row.frame << " " << row.channel;
    // Zero channels are treated as one, so both values become frames of their own.
    auto noChannels = AudioClip::Create("none", 0, 8000, {0.25f, 0.5f});
    EXPECT_EQ(noChannels->GetChannels(), 1);
    EXPECT_FLOAT_EQ(noChannels->SampleAt(1.0, 0), 0.5f);
}

TEST(AudioMixerTest, DecibelsAndGroupChains) {
    // The gain is 10^(dB/20): -6.0206 gives 0.5 and 20 gives 10. From -80 dB down the result is
    // taken as silence.
    const struct {
        float db, linear;
    } table[] = {{0.f, 1.f}, {-6.0206f, 0.5f}, {20.f, 10.f}, {-80.f, 0.f}, {-120.f, 0.f}};
    for (const auto& row : table)
        EXPECT_NEAR(AudioMixer::DecibelToLinear(row.db), row.linear, 1e-4) << row.db;
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibel(0.f), -80.f);
    EXPECT_NEAR(AudioMixer::LinearToDecibel(0.5f), -6.0206f, 1e-3);

    World world;
    AudioMixer* mixer = DataAsset::CreateInstance<AudioMixer>();
    // Each entry is a name, a parent and a volume in dB; an empty parent means the master. UI adds
    // 0 dB to the -6.0206 dB of SFX, so its chain comes to 0.5.
    mixer->groups = {{"SFX", "", -6.0206f}, {"UI", "SFX", 0.f}, {"BGM", "", 0.f}, {"Loop", "Loop", 0.f}};
    mixer->exposedParameters = {{"SFX_Volume", "SFX"}, {"BGM_Volume", "BGM"}};
    AudioMixerGroup* ui = mixer->FindGroup("ui");
    ASSERT_TRUE(ui);
    EXPECT_NEAR(AudioMixer::GroupGain(ui), 0.5f, 1e-4);
    EXPECT_EQ(mixer->FindGroup("Loop")->GetParent(), mixer->GetMasterGroup());  // a self-parent is refused
    // By the formula -80 dB would be 0.0001; the exact 0 expected below shows that the floor is
    // real silence.
    EXPECT_TRUE(mixer->SetFloat("BGM_Volume", -80.f));
    EXPECT_FLOAT_EQ(AudioMixer::GroupGain(mixer->FindGroup("BGM")), 0.f);
    float db = 0;
    EXPECT_TRUE(mixer->GetFloat("BGM_Volume", db));
    EXPECT_FLOAT_EQ(db, -80.f);
    EXPECT_TRUE(mixer->SetFloat("SFX_Volume", 100.f));  // clamped to +20
    EXPECT_TRUE(mixer->GetFloat("SFX_Volume", db));
    EXPECT_FLOAT_EQ(db, 20.f);
    EXPECT_FALSE(mixer->SetFloat("Missing", 0.f));
    EXPECT_EQ(mixer->FindMatchingGroups("sfx").size(), 2u);  // SFX and SFX/UI
}

TEST(AudioMixerTest, MasterFirstCyclesAndGroupsAddedLater) {
    World world;
    AudioMixer* mixer = DataAsset::CreateInstance<AudioMixer>();
    ASSERT_TRUE(mixer->GetMasterGroup());  // asked for before anything else
    EXPECT_EQ(mixer->GetMasterGroup()->GetName(), "Master");
    EXPECT_EQ(mixer->FindGroup("master"), mixer->GetMasterGroup());
    // The list changes after lookups have already been made, so the mixer must notice the new
    // entries instead of keeping its first result.
    mixer->groups = {{"A", "B", -6.0206f}, {"B", "A", 0.f}};
    Log::Capture log;
    AudioMixerGroup* a = mixer->FindGroup("A");
    AudioMixerGroup* b = mixer->FindGroup("B");
    ASSERT_TRUE(a && b);
    // Two lookups touch the cycle, yet it is reported once.
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
    // The cycle is broken once: every chain ends at the master.
    for (AudioMixerGroup* g : {a, b}) {
        int depth = 0;
        const AudioMixerGroup* p = g;
        // The depth limit keeps a cycle that was left in place from looping forever; the check
        // below then fails instead.
        for (; p && p != mixer->GetMasterGroup() && depth < 4; p = p->GetParent())
            ++depth;
        EXPECT_EQ(p, mixer->GetMasterGroup()) << g->GetName();
    }
    EXPECT_NEAR(AudioMixer::GroupGain(b), 0.5f, 1e-4);  // B -> A -> Master
    // A group added after the first lookup is found, and nothing is listed twice.
    mixer->groups.push_back({"C", "", 0.f});
    EXPECT_TRUE(mixer->FindGroup("C"));
    // Master, A, B and C: matching covers the whole path, and every path starts with the master's
    // name.
    EXPECT_EQ(mixer->FindMatchingGroups("master").size(), 4u);
}

TEST(AudioMixerTest, ClearedParametersGoBackToTheDesignedVolume) {
    World world;
    AudioMixer* mixer = DataAsset::CreateInstance<AudioMixer>();
    mixer->groups = {{"SFX", "", -3.f}};
    mixer->exposedParameters = {{"SFX_Volume", "SFX"}};
    ASSERT_TRUE(mixer->SetFloat("SFX_Volume", 10.f));
    EXPECT_TRUE(mixer->ClearFloat("SFX_Volume"));
    // 99 is a marker: a successful read must replace it with the designed -3, and a failed read
    // must leave it alone.
    float db = 99.f;
    EXPECT_TRUE(mixer->GetFloat("SFX_Volume", db));
    EXPECT_FLOAT_EQ(db, -3.f);
    db = 99.f;
    EXPECT_FALSE(mixer->GetFloat("Missing", db));
    EXPECT_FLOAT_EQ(db, 99.f);
    EXPECT_FALSE(mixer->ClearFloat("Missing"));
}

class AudioWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<NullAudioDevice>(8000);
        // Taken before the move: the audio system owns the device from then on, and this pointer
        // is valid only while it keeps that device.
        device_ = device.get();
        world_.GetSystem<AudioSystem>()->SetDevice(std::move(device));
        // Half a second of a constant tone.
        tone_ = AudioClip::Create("tone", 1, 8000, std::vector<float>(4000, 0.5f));
    }
    World world_;
    NullAudioDevice* device_ = nullptr;
    std::unique_ptr<AudioClip> tone_;
};

TEST_F(AudioWorldTest, SourcePlaysForTheClipLengthInRealTimeEvenWhenTimeIsFrozen) {
    GameObject* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    // Turned off so that sound starts only where the test calls Play.
    source->playOnAwake = false;
    source->clip = tone_.get();
    source->volume = 0.5f;
    source->Play();
    Time::SetTimeScale(0.f);
    world_.RunFor(0.25f, 0.05f);
    EXPECT_TRUE(source->IsPlaying());
    // Tone 0.5 x source volume 0.5.
    EXPECT_NEAR(device_->Peak(), 0.25f, 1e-4);
    EXPECT_NEAR(source->GetTime(), 0.25f, 0.01f);
    // Brings the total to 0.6 s, past the 0.5 s clip, although scaled time has not moved.
    world_.RunFor(0.35f, 0.05f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioWorldTest, LoopsMuteAndOneShotsStopWithTheSource) {
    GameObject* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = tone_.get();
    source->loop = true;
    source->Play();
    source->PlayOneShot(tone_.get(), 1.f);
    // Twice the clip's length, enough for the one-shot to end and the loop to wrap.
    world_.RunFor(1.f, 0.05f);
    EXPECT_TRUE(source->IsPlaying());
    auto* audio = world_.GetSystem<AudioSystem>();
    EXPECT_EQ(audio->ActiveVoiceCount(), 1);  // the one-shot ended, the loop goes on
    source->mute = true;
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_FLOAT_EQ(device_->Peak(), 0.f);
    source->PlayOneShot(tone_.get());
    // Stop ends the muted loop and the fresh one-shot alike, without waiting for a frame.
    source->Stop();
    EXPECT_EQ(audio->ActiveVoiceCount(), 0);
}

TEST_F(AudioWorldTest, ReplayPauseAndLiveChangesActOnTheOneVoice) {
    GameObject* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = tone_.get();
    source->loop = true;
    auto* audio = world_.GetSystem<AudioSystem>();
    source->Play();
    source->Play();  // a restart, not a second voice
    world_.RunFor(0.1f, 0.05f);
    EXPECT_EQ(audio->ActiveVoiceCount(), 1);
    // Paused, the source is silent and its time stands; resumed, it goes on.
    source->Pause();
    const float at = source->GetTime();
    device_->ResetPeak();
    world_.RunFor(0.2f, 0.05f);
    EXPECT_FLOAT_EQ(device_->Peak(), 0.f);
    EXPECT_NEAR(source->GetTime(), at, 1e-3f);
    source->UnPause();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_GT(device_->Peak(), 0.f);
    EXPECT_GT(source->GetTime(), at + 0.05f);
    // Looping switched off while playing: the voice ends with the clip.
    source->loop = false;
    // Longer than the whole clip, so the voice reaches its end wherever the loop stood when
    // looping was switched off.
    world_.RunFor(0.7f, 0.05f);
    EXPECT_FALSE(source->IsPlaying());
    // An output group set directly wins over the mixer's named group.
    AudioMixer* mixer = DataAsset::CreateInstance<AudioMixer>();
    // The two groups differ in gain so that the peak tells which was used: SFX would give 0.5,
    // Quiet gives 0.5 x 0.5 = 0.25.
    mixer->groups = {{"SFX", "", 0.f}, {"Quiet", "", 0.f}};
    mixer->exposedParameters = {{"Quiet_Volume", "Quiet"}};
    mixer->SetFloat("Quiet_Volume", -6.0206f);
    source->mixer = mixer;
    source->mixerGroup = "SFX";
    source->SetOutputAudioMixerGroup(mixer->FindGroup("Quiet"));
    source->loop = false;
    device_->ResetPeak();
    source->Play();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.25f, 1e-4);
}

TEST_F(AudioWorldTest, AStoppedSourceClaimsNoOtherVoiceAndAGroupNameNeedsAMixer) {
    AudioSource* sources[2];
    for (auto*& s : sources) {
        s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = tone_.get();
        s->loop = true;
    }
    sources[0]->Play();
    sources[1]->Play();
    // The first source still plays the same clip, so a lookup by anything but the source's own
    // voice would report this one as playing.
    sources[1]->Stop();
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_FALSE(sources[1]->IsPlaying());
    EXPECT_FLOAT_EQ(sources[1]->GetTime(), 0.f);
    // Silences the first source so that the peak below comes from the second alone.
    sources[0]->Stop();
    // A group name with no mixer to look it up in: the sound goes straight out.
    sources[1]->mixerGroup = "SFX";
    sources[1]->volume = 0.5f;
    EXPECT_EQ(sources[1]->GetOutputAudioMixerGroup(), nullptr);
    sources[1]->Play();
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.25f, 1e-4);
}

TEST_F(AudioWorldTest, EnableDisableAndLivePitchActOnTheMainVoice) {
    GameObject* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = tone_.get();
    source->loop = true;
    // The clip was assigned after the component was added, so switching off and on gives an enable
    // that has something to play.
    go->SetActive(false);
    go->SetActive(true);  // play-on-awake starts again on every enable
    EXPECT_TRUE(source->IsPlaying());
    world_.RunFor(0.1f, 0.05f);
    const float before = source->GetTime();
    source->pitch = 2.f;  // picked up while playing
    world_.RunFor(0.1f, 0.05f);
    // 0.1 s at pitch 2 covers 0.2 s of clip. The position goes from about 0.1 to 0.3 s, short of
    // the 0.5 s loop point, so the difference needs no wrap handling.
    EXPECT_NEAR(source->GetTime() - before, 0.2f, 0.02f);
    go->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(world_.GetSystem<AudioSystem>()->ActiveVoiceCount(), 0);
}

TEST_F(AudioWorldTest, ASourceWhoseClipEndedClaimsNoOtherVoice) {
    auto* looping = GameObject::Create("loop")->AddComponent<AudioSource>();
    looping->playOnAwake = false;
    looping->clip = tone_.get();
    looping->loop = true;
    looping->Play();  // the first voice
    // 80 samples at 8000 Hz last 10 ms, less than one step of the run below.
    auto blip = AudioClip::Create("blip", 1, 8000, std::vector<float>(80, 0.5f));
    auto* shortOne = GameObject::Create("blip")->AddComponent<AudioSource>();
    shortOne->playOnAwake = false;
    shortOne->clip = blip.get();
    shortOne->Play();
    world_.RunFor(0.2f, 0.05f);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_FALSE(shortOne->IsPlaying());
    EXPECT_FLOAT_EQ(shortOne->GetTime(), 0.f);
}

TEST_F(AudioWorldTest, DestroyingTheObjectSilencesItsVoices) {
    GameObject* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = tone_.get();
    source->loop = true;
    source->playOnAwake = false;
    source->Play();
    Destroy(go);
    // Running frames before the count allows for a destroy that takes effect only at the end of a
    // frame.
    world_.RunFor(0.1f, 0.05f);
    EXPECT_EQ(world_.GetSystem<AudioSystem>()->ActiveVoiceCount(), 0);
}

TEST_F(AudioWorldTest, DelayedPlayAndMixerGroups) {
    AudioMixer* mixer = DataAsset::CreateInstance<AudioMixer>();
    mixer->groups = {{"SFX", "", 0.f}};
    mixer->exposedParameters = {{"SFX_Volume", "SFX"}};
    GameObject* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = tone_.get();
    source->mixer = mixer;
    source->mixerGroup = "SFX";
    mixer->SetFloat("SFX_Volume", -6.0206f);
    source->PlayDelayed(0.2f);
    // Still inside the 0.2 s delay. The next run reaches 0.3 s, and no peak reset is needed
    // because the peak is still 0.
    world_.RunFor(0.1f, 0.05f);
    EXPECT_FLOAT_EQ(device_->Peak(), 0.f);
    world_.RunFor(0.2f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.25f, 1e-4);
}

TEST_F(AudioWorldTest, LibraryPlaysByNameWithMusicFadesAndMute) {
    SoundLibrary& lib = SoundLibrary::Get();
    lib.Register("clic", tone_.get());
    lib.Register("theme", tone_.get());
    EXPECT_TRUE(lib.PlaySound("clic"));
    EXPECT_FALSE(lib.PlaySound("nothing-by-that-name"));
    SoundLoop loop = lib.PlayLoop("clic", 0.5f);
    EXPECT_TRUE(lib.IsPlaying(loop));
    // Long enough for the 0.5 s one-shot to finish, so the later count of 0 speaks for the loop
    // alone.
    world_.RunFor(1.f, 0.05f);
    EXPECT_TRUE(lib.IsPlaying(loop));
    lib.Stop(loop, 0.2f);
    // The handle is given up at once, while the voice itself lives on until its 0.2 s fade is
    // over.
    EXPECT_FALSE(loop.IsValid());
    world_.RunFor(0.3f, 0.05f);
    EXPECT_EQ(world_.GetSystem<AudioSystem>()->ActiveVoiceCount(), 0);  // faded out and gone

    EXPECT_TRUE(lib.PlayMusic("theme", 1.f, 0.5f));
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    // 0.1 s into a 0.5 s fade the gain is at most 0.2, so the 0.5 tone peaks near 0.1.
    EXPECT_LT(device_->Peak(), 0.15f);  // still fading in
    world_.RunFor(0.6f, 0.05f);
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.5f, 1e-3);
    // Muting acts both ways: new sounds are refused and the music already playing goes silent.
    lib.SetMute(true);
    EXPECT_FALSE(lib.PlaySound("clic"));
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_FLOAT_EQ(device_->Peak(), 0.f);
    lib.SetMute(false);
    lib.StopMusic(0.1f);
    world_.RunFor(0.2f, 0.05f);
    EXPECT_FALSE(lib.IsMusicPlaying());
    EXPECT_EQ(world_.GetSystem<AudioSystem>()->ActiveVoiceCount(), 0);
}

TEST_F(AudioWorldTest, LibraryVolumesMultiplyAndMusicFollowsTheGlobalVolume) {
    SoundLibrary& lib = SoundLibrary::Get();
    lib.Register("quiet", tone_.get(), 0.5f);
    lib.SetGlobalVolume(0.5f);
    ASSERT_TRUE(lib.PlaySound("quiet", 0.5f));
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.0625f, 1e-4);  // tone 0.5 x call 0.5 x entry 0.5 x global 0.5
    // Lets the one-shot run out; otherwise it would add to the loop measured next.
    world_.RunFor(0.5f, 0.05f);
    SoundLoop loop = lib.PlayLoop("quiet", 0.5f);
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.0625f, 1e-4);
    lib.Stop(loop);
    ASSERT_TRUE(lib.PlayMusic("quiet", 0.5f));
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.125f, 1e-4);  // music leaves the entry's volume out
    // Changed while the music plays: the running voice must double from 0.125 to 0.25 without a
    // restart.
    lib.SetGlobalVolume(1.f);
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_NEAR(device_->Peak(), 0.25f, 1e-4);
    // A negative volume is held at 0, so it silences the music instead of inverting the signal.
    lib.SetGlobalVolume(-1.f);
    EXPECT_FLOAT_EQ(lib.GetGlobalVolume(), 0.f);
    device_->ResetPeak();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_FLOAT_EQ(device_->Peak(), 0.f);
}

TEST_F(AudioWorldTest, LibraryMusicSwitchesPausesAndLoopsRestart) {
    SoundLibrary& lib = SoundLibrary::Get();
    AudioSystem* audio = world_.GetSystem<AudioSystem>();
    lib.Register("theme", tone_.get());
    SoundLoop sfx = lib.PlayLoop("theme");  // the first voice, so a stale music id would find it
    lib.SetMusicOn(false);
    EXPECT_FALSE(lib.PlayMusic("theme"));
    EXPECT_FALSE(lib.IsMusicPlaying());
    // The refused request is still remembered by name, which is what lets switching the music on
    // start it later.
    EXPECT_EQ(lib.CurrentMusic(), "theme");
    lib.SetMusicOn(true);  // the music asked for while off starts now
    EXPECT_TRUE(lib.IsMusicPlaying());
    lib.PauseMusic();
    EXPECT_FALSE(lib.IsMusicPlaying());
    lib.ResumeMusic();
    EXPECT_TRUE(lib.IsMusicPlaying());
    lib.StopMusic();
    EXPECT_FALSE(lib.IsMusicPlaying());
    lib.SetMute(true);
    EXPECT_FALSE(lib.PlayMusic("theme"));
    EXPECT_FALSE(lib.IsMusicPlaying());
    lib.SetMute(false);  // and the music asked for while muted too
    EXPECT_TRUE(lib.IsMusicPlaying());
    lib.SetMusicOn(false);  // switched off, the music stops
    EXPECT_FALSE(lib.IsMusicPlaying());
    lib.SetMusicOn(true);
    EXPECT_TRUE(lib.IsMusicPlaying());

    world_.RunFor(0.2f, 0.05f);
    const AudioSystem::VoiceId voice = sfx.voice;
    EXPECT_GT(audio->GetTime(voice), 0.1f);
    // A live voice is rewound in place and keeps its id.
    lib.Restart(sfx);
    EXPECT_EQ(sfx.voice, voice);
    EXPECT_FLOAT_EQ(audio->GetTime(voice), 0.f);
    lib.Stop(sfx);
    EXPECT_FALSE(lib.IsPlaying(sfx));
    lib.Restart(sfx);  // a stopped loop plays again
    EXPECT_TRUE(lib.IsPlaying(sfx));
    // The handle still carries the old id, so Restart has to ask whether that voice exists rather
    // than trust the handle.
    audio->StopAll();  // ended without the library knowing
    lib.Restart(sfx);
    EXPECT_TRUE(lib.IsPlaying(sfx));
}

// Music is loaded by name and referred to by no scene field; a level's clean-up of unused assets must
// leave it playing, and free it once it has stopped.
TEST_F(AudioWorldTest, AssetCleanUpKeepsTheClipsOfPlayingVoices) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("audio_use_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "resources/sounds");
    std::string half;  // half a second at half scale
    for (int i = 0; i < 4000; ++i)
        Put16(half, 16384);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library loads it.
    std::ofstream(root / "resources/sounds/theme.wav", std::ios::binary) << Wav(1, 1, 8000, 16, half);
    Content::SetRoot(root);
    SoundLibrary& lib = SoundLibrary::Get();
    ASSERT_TRUE(lib.PlayMusic("theme"));
    // Watches the clip without keeping it in use: it turns false once the asset is freed, which
    // the last check relies on.
    Ref<AudioClip> theme(Resources::Load<AudioClip>("sounds/theme"));
    ASSERT_TRUE(theme);
    Resources::UnloadUnusedAssets();
    device_->ResetPeak();
    world_.RunFor(0.2f, 0.05f);
    EXPECT_TRUE(theme) << "freed under the playing music";
    EXPECT_TRUE(lib.IsMusicPlaying());
    EXPECT_NEAR(device_->Peak(), 0.5f, 1e-3);

    lib.StopMusic(0.f);
    // A few frames let the stopped voice go before the clean-up looks for users; the run after the
    // clean-up leaves time for the freeing itself.
    world_.RunFor(0.1f, 0.05f);
    Resources::UnloadUnusedAssets();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_FALSE(theme) << "kept after the music stopped";
    // The root is set through a static call, so it is cleared before its directory is removed and
    // later tests do not look there.
    Content::SetRoot({});
    std::filesystem::remove_all(root);
}

// Keeps every mixed frame so tests can look at single samples and channels.
class RecordingDevice : public AudioDevice {
public:
    // Holds only a reference, so the vector must outlive every Submit call.
    explicit RecordingDevice(std::vector<float>& out) : out_(out) {}
    int SampleRate() const override { return 8000; }
    void Submit(const float* stereo, int frames) override {
        // Each frame is a left and a right float side by side, hence two values per frame.
        out_.insert(out_.end(), stereo, stereo + frames * 2);
    }

private:
    std::vector<float>& out_;
};

// Plays voices straight on the audio system and moves it with Advance, so no world frame comes
// between a call and the recorded samples.
class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio_ = world_.GetSystem<AudioSystem>();
        audio_->SetDevice(std::make_unique<RecordingDevice>(out_));
    }
    // A frame that was not mixed makes at() throw instead of reading past the record.
    float Left(size_t frame) const { return out_.at(frame * 2); }
    float Right(size_t frame) const { return out_.at(frame * 2 + 1); }
    // Returns the voice's id, or 0 when the clip is refused.
    AudioSystem::VoiceId PlayClip(AudioClip* clip, float fadeIn = 0.f, float delay = 0.f) {
        VoiceParams p;
        p.clip = clip;
        p.fadeIn = fadeIn;
        p.delay = delay;
        return audio_->Play(p);
    }
    World world_;
    AudioSystem* audio_ = nullptr;
    std::vector<float> out_;
};

TEST_F(AudioMixTest, ChannelsAddUpAndClipAtFullScale) {
    std::vector<float> lr;
    for (int i = 0; i < 800; ++i)
        lr.insert(lr.end(), {0.5f, -0.25f});
    auto stereo = AudioClip::Create("lr", 2, 8000, lr);
    auto mono = AudioClip::Create("mono", 1, 8000, std::vector<float>(800, 0.75f));
    PlayClip(stereo.get());
    // 0.01 s at 8000 Hz is 80 frames, so frame 40 lies well inside the mix.
    audio_->Advance(0.01f);
    EXPECT_FLOAT_EQ(Left(40), 0.5f);
    EXPECT_FLOAT_EQ(Right(40), -0.25f);
    // Clears only the record; the stereo voice plays on and is added to the next one.
    out_.clear();
    PlayClip(mono.get());
    audio_->Advance(0.01f);
    EXPECT_FLOAT_EQ(Left(40), 1.f);  // 1.25, held at full scale
    // The mono clip goes to both sides: -0.25 + 0.75 = 0.5.
    EXPECT_FLOAT_EQ(Right(40), 0.5f);
}

TEST_F(AudioMixTest, FadesAreLinearAndAFadedOutVoiceEnds) {
    auto tone = AudioClip::Create("tone", 1, 8000, std::vector<float>(16000, 1.f));
    const AudioSystem::VoiceId id = PlayClip(tone.get(), 1.f);
    audio_->Advance(0.25f);
    audio_->Advance(0.25f);
    EXPECT_NEAR(Left(0), 0.f, 1e-3);
    // Frame 2000 is the first of the second Advance, so this also checks that the fade carries on
    // across calls.
    EXPECT_NEAR(Left(2000), 0.25f, 1e-3);
    EXPECT_NEAR(Left(3999), 0.5f, 1e-3);
    audio_->Advance(0.25f);
    audio_->Advance(0.25f);
    audio_->Advance(0.1f);
    EXPECT_FLOAT_EQ(Left(8400), 1.f);  // held at full once faded in
    out_.clear();
    audio_->FadeOut(id, 0.1f);
    audio_->Advance(0.05f);
    // The fade-out spans 800 frames, so frame 200 stands at 1 - 200/800 = 0.75.
    EXPECT_NEAR(Left(200), 0.75f, 1e-2);
    EXPECT_TRUE(audio_->Exists(id));
    audio_->Advance(0.1f);
    // Frame 1000 is past the end of the fade, and by now the voice has been removed too.
    EXPECT_FLOAT_EQ(Left(1000), 0.f);
    EXPECT_FALSE(audio_->Exists(id));
}

TEST_F(AudioMixTest, DelayedVoicesStartOnTheirFrame) {
    auto tone = AudioClip::Create("tone", 1, 8000, std::vector<float>(8000, 0.5f));
    PlayClip(tone.get(), 0.f, 0.3f);
    audio_->Advance(0.25f);  // the whole mix is still inside the delay
    // 0.3 s is frame 2400, which falls 400 frames into this second call.
    audio_->Advance(0.25f);
    // Within a frame or two: the delay left over is counted in float seconds.
    EXPECT_FLOAT_EQ(Left(2397), 0.f);
    EXPECT_FLOAT_EQ(Left(2403), 0.5f);
}

TEST_F(AudioMixTest, EmptyClipsAndUnknownVoicesAreRefusedQuietly) {
    auto empty = AudioClip::Create("empty", 1, 8000, {});
    // 0 is the id that stands for no voice.
    EXPECT_EQ(PlayClip(empty.get()), 0u);
    EXPECT_EQ(PlayClip(nullptr), 0u);
    SoundLibrary::Get().Register("empty", empty.get());
    EXPECT_FALSE(SoundLibrary::Get().PlaySound("empty"));
    // Calls on a voice that is gone change nothing and do not fail.
    const AudioSystem::VoiceId gone = 12345;
    audio_->SetTime(gone, 1.f);
    audio_->SetVolume(gone, 1.f);
    audio_->FadeOut(gone, 1.f);
    EXPECT_FLOAT_EQ(audio_->GetTime(gone), 0.f);
    EXPECT_FALSE(audio_->IsPlaying(gone));
    EXPECT_EQ(audio_->ActiveVoiceCount(), 0);
}

TEST_F(AudioMixTest, SeekingAndTheListenerPause) {
    // Sample i holds i / 8000, its own time in seconds, so the level heard tells the position in
    // the clip.
    std::vector<float> ramp(8000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 8000.f;
    auto clip = AudioClip::Create("ramp", 1, 8000, ramp);
    const AudioSystem::VoiceId id = PlayClip(clip.get());
    audio_->SetTime(id, 0.5f);
    EXPECT_FLOAT_EQ(audio_->GetTime(id), 0.5f);
    audio_->Advance(0.01f);
    EXPECT_NEAR(Left(0), 0.5f, 1e-3);
    // With the listener paused nothing is mixed and the voice keeps its place.
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::GetPause());
    const size_t before = out_.size();
    const float at = audio_->GetTime(id);
    audio_->Advance(0.1f);
    EXPECT_EQ(out_.size(), before);
    EXPECT_FLOAT_EQ(audio_->GetTime(id), at);
    AudioListener::SetPause(false);
    audio_->Advance(0.01f);
    EXPECT_GT(out_.size(), before);
    // The record holds two floats per frame, so before / 2 is the first frame after the pause. It
    // continues from 0.5 + 80/8000 = 0.51, so the pause skipped nothing.
    EXPECT_NEAR(Left(before / 2), 0.51f, 1e-3);
}

// Builds no World first, so the loader has to be registered without one.
TEST(AudioLoaderTest, WavFilesAreAResourceType) {
    EXPECT_TRUE(Resources::HasLoader(".wav"));
}

}  // namespace
}  // namespace engine
