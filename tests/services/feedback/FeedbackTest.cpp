// Sound effects, music, the layered player and haptics: what each game event plays, the loop slots, the
// settings switches and what they keep across a relaunch.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/ui/Selectable.h"
#include "foundation/core/RandomSource.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/input/Manipulable.h"
#include "platform/haptics/Haptics.h"
#include "services/feedback/AudioWidget.h"
#include "services/feedback/AutoButtonsAudio.h"
#include "services/feedback/HapticEvents.h"
#include "services/feedback/HapticsWidget.h"
#include "services/feedback/ManualButtonAudio.h"
#include "services/feedback/MusicManager.h"
#include "services/feedback/SFXManager.h"
#include "services/feedback/SoundManagerPlayer.h"
#include "services/feedback/SwitchFace.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/DragPaint.h"
#include "steps/decorating/TapLauncher.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/core/DeformableBrush.h"
#include "steps/sculpting/ice/IceBrokenSculptStep.h"
#include "steps/sculpting/ice/IceLineCutStep.h"
#include "steps/sculpting/ice/IcePolishStep.h"
#include "steps/sculpting/lipfiller/LipFillerStep.h"
#include "tests/services/EconomyWorld.h"

namespace {

using engine::HapticCall;
using engine::HapticPreset;

// Makes random picks predictable. The integer version clamps value into [lo, hi - 1]: a value of 2
// gives 2 for Range(0, 3) but 1 for Range(0, 2). The float version returns the low end.
class FixedRandom : public Ostrel::Core::RandomSource {
public:
    int value = 0;
    int Range(int lo, int hi) override { return std::min(std::max(lo, value), hi - 1); }
    float Range(float lo, float) override { return lo; }
};

// Records the clip name of each voice as it starts, in order, so a test compares what was really
// played and not what was asked for. The switches are static and are turned on before any manager
// exists.
class Feedback : public economy_unit::EconomyWorld {
protected:
    Feedback() {
        AudioWidget::EnableSfx = true;
        AudioWidget::DefaultMusicEnabled = true;
        HapticEvents::hapticsEnabled = true;
        world().GetSystem<engine::AudioSystem>()->OnVoicePlayed.Add(
            [this](engine::AudioSystem::VoiceId, const engine::VoiceParams& p) {
                played.push_back(p.clip ? p.clip->GetName() : "?");
            });
    }
    ~Feedback() override {
        AudioWidget::DefaultMusicEnabled = false;
        // A test may have installed a generator that lives on its own stack. It is gone by now, so
        // the shared pointer is cleared before the world is torn down.
        Ostrel::Core::SetSharedRandom(nullptr);
    }
    SFXManager* MakeSfx() { return engine::GameObject::Create("Audio")->AddComponent<SFXManager>(); }
    // Start needs a frame, and the history is cleared after it so that calls made during start-up
    // don't count in the test.
    HapticEvents* MakeHaptics() {
        auto* h = engine::GameObject::Create("Haptics")->AddComponent<HapticEvents>();
        Frames(1);  // Start
        engine::Haptics::Instance().ClearHistory();
        return h;
    }
    // Empties the record as it returns it, so each check covers only the sounds since the previous
    // one.
    std::vector<std::string> Take() {
        auto out = played;
        played.clear();
        return out;
    }
    // Lists the calls whether or not they played, unlike Presets, which keeps only presets that
    // did. Throttled pulses can therefore be told from missing ones.
    static std::vector<HapticCall::Kind> Kinds() {
        std::vector<HapticCall::Kind> k;
        for (const auto& c : engine::Haptics::Instance().History())
            k.push_back(c.kind);
        return k;
    }
    static std::vector<HapticPreset> Presets() {
        std::vector<HapticPreset> k;
        for (const auto& c : engine::Haptics::Instance().History())
            if (c.kind == HapticCall::Kind::Preset && c.played) k.push_back(c.preset);
        return k;
    }

    std::vector<std::string> played;
};

// A show step for the sequencer's events: only its type matters.
class TestShowStep : public Game::ShowStep {
public:
    float GetProgression() override { return 1.f; }
    int GetScore() override { return 0; }
};
// Derives straight from Step, so it stands for a step that is not a show step.
class TestStep : public Game::Step {
public:
    float GetProgression() override { return 1.f; }
    int GetScore() override { return 0; }
};

TEST_F(Feedback, SprayPaintingFillsBothLoopsAndLiftingTheFingerStopsThem) {
    SFXManager* sfx = MakeSfx();
    DragPaint::OnGlobalPaintingReal.Invoke(false, true, true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"painting", "spraying1"}));
    EXPECT_TRUE(sfx->IsMainLoopPlaying());
    EXPECT_TRUE(sfx->IsSecondLoopPlaying());
    // The same stroke goes on: nothing restarts.
    DragPaint::OnGlobalPaintingReal.Invoke(false, true, true);
    EXPECT_TRUE(Take().empty());
    // The second argument alone ends the stroke: the spray flag is still true here, yet both loops
    // stop.
    DragPaint::OnGlobalPaintingReal.Invoke(false, false, true);
    EXPECT_FALSE(sfx->IsMainLoopPlaying());
    EXPECT_FALSE(sfx->IsSecondLoopPlaying());
}

TEST_F(Feedback, ADragLoopReplacesThePaintingLoopInTheOneMainSlot) {
    SFXManager* sfx = MakeSfx();
    DragPaint::OnGlobalPaintingReal.Invoke(false, true, false);
    Manipulable::OnGlobalDragged.Invoke(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"painting", "dragging"}));
    EXPECT_EQ(sfx->MainLoop(), "dragging");
    // Six frames are 0.1 s. The main slot changes its name at once, but the old voice stays active
    // while fading and would make the count 2 without this wait.
    Frames(6);  // the replaced loop fades out
    EXPECT_EQ(world().GetSystem<engine::AudioSystem>()->ActiveVoiceCount(), 1);
    Manipulable::OnGlobalDragEnd.Invoke();
    EXPECT_FALSE(sfx->IsMainLoopPlaying());
}

TEST_F(Feedback, StepValidationSoundsByHowTheStepEnded) {
    MakeSfx();
    TestStep* plain = engine::GameObject::Create("Plain")->AddComponent<TestStep>();
    TestShowStep* show = engine::GameObject::Create("Show")->AddComponent<TestShowStep>();
    // The next step is decisive: before a show step there is no sound, full or not. Otherwise a
    // full validation plays "validationbig" and a partial one "clic".
    struct Case {
        bool full;
        Game::Step* next;
        std::vector<std::string> sounds;
    } cases[] = {
        {false, plain, {"clic"}}, {true, plain, {"validationbig"}}, {true, show, {}}, {false, show, {}}};
    for (const Case& c : cases) {
        Game::Steps::OnNextStep.Invoke(c.full, c.next);
        EXPECT_EQ(Take(), c.sounds) << "full " << c.full << " show " << (c.next == show);
    }
    // An automatic move carries no "full" flag and sounds like a full validation, again with
    // silence before a show step.
    Game::Steps::OnAutoMoveToNextStep.Invoke(show);
    EXPECT_TRUE(Take().empty());
    Game::Steps::OnAutoMoveToNextStep.Invoke(plain);
    EXPECT_EQ(Take(), (std::vector<std::string>{"validationbig"}));
}

TEST_F(Feedback, OnlyCoinsGainedPlayTheCoinSound) {
    MakeSfx();
    // Both conditions matter: a gain of 0 coins is silent, and so is a gain of 5 in another
    // currency.
    CurrencyCounter::OnGlobalAddCurrency.Invoke(Currency::Coin, 0);
    CurrencyCounter::OnGlobalAddCurrency.Invoke(Currency::RewardedVideo, 5);
    EXPECT_TRUE(Take().empty());
    CurrencyCounter::OnGlobalAddCurrency.Invoke(Currency::Coin, 25);
    EXPECT_EQ(Take(), (std::vector<std::string>{"katching"}));
}

TEST_F(Feedback, ADestroyedManagerLeavesNoHandlerBehind) {
    // The event is static and may already have handlers, so the count is compared with its earlier
    // value and not with 0.
    const size_t before = TapLauncher::OnLaunched.Count();
    SFXManager* sfx = MakeSfx();
    EXPECT_GT(TapLauncher::OnLaunched.Count(), before);
    engine::DestroyImmediate(sfx->GetGameObject());
    EXPECT_EQ(TapLauncher::OnLaunched.Count(), before);
    TapLauncher::OnLaunched.Invoke();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Feedback, TheSoundSwitchSilencesEffectsAndARelaunchKeepsItOff) {
    engine::GameObject* go = Canvas();
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    auto* widget = go->AddComponent<AudioWidget>();
    widget->sfx = true;
    widget->toggle = toggle;
    // The frame lets the widget finish its start before the toggle is used, so the change reaches
    // it and is stored.
    Frames(1);
    toggle->SetIsOn(false);
    // Reading 0 and not the default -1 shows that the choice was written to the file straight
    // away.
    EXPECT_EQ(Disk(AudioWidget::kSfxKey), 0);
    MakeSfx();
    TapLauncher::OnLaunched.Invoke();
    EXPECT_TRUE(Take().empty());
    // A new run starts with the switch on until the stored choice is applied by the sound manager.
    AudioWidget::EnableSfx = true;
    engine::PlayerPrefs::Reload();
    MakeSfx();
    // The stored 0 wins over the static that was just set to true, because creating the manager
    // applies the saved choice before any sound is asked for.
    EXPECT_FALSE(AudioWidget::EnableSfx);
    TapLauncher::OnLaunched.Invoke();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Feedback, BothSwitchesOffSilenceTheListener) {
    engine::PlayerPrefs::SetInt(AudioWidget::kSfxKey, 0);
    engine::PlayerPrefs::SetInt(AudioWidget::kMusicKey, 0);
    MakeSfx();
    EXPECT_EQ(engine::AudioListener::GetVolume(), 0.f);
    EXPECT_TRUE(engine::SoundLibrary::Get().IsMuted());
    EXPECT_FALSE(engine::SoundLibrary::Get().PlaySound("clic"));
    // One switch is enough to bring the listener back: effects are still stored as 0 here, yet the
    // volume returns to 1.
    engine::PlayerPrefs::SetInt(AudioWidget::kMusicKey, 1);
    AudioWidget::ApplyStored();
    EXPECT_EQ(engine::AudioListener::GetVolume(), 1.f);
}

TEST_F(Feedback, MusicRotatesThroughItsTracksFromARandomStart) {
    FixedRandom r;
    r.value = 2;
    // Installed before the manager is created, because the starting track is drawn in Awake.
    Ostrel::Core::SetSharedRandom(&r);
    auto* music = engine::GameObject::Create("Music")->AddComponent<MusicManager>();
    music->musics = {"music_studio_1", "music_studio_2", "woosh"};
    music->Awake();  // the list is set after creation here; in content it is there at creation
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        Game::Steps::OnStepActivated.Invoke(nullptr, 0);
        order.push_back(engine::SoundLibrary::Get().CurrentMusic());
        Game::Steps::OnStepActivated.Invoke(nullptr, 1);  // later steps keep the track
        EXPECT_EQ(engine::SoundLibrary::Get().CurrentMusic(), order.back());
        Game::Steps::OnFinished.Invoke(nullptr);
    }
    // The fixed value 2 starts at the third track, and the index then wraps: 2, 0, 1, 2. Four
    // rounds over three tracks are needed to see both the wrap and the return to the start.
    EXPECT_EQ(order, (std::vector<std::string>{"woosh", "music_studio_1", "music_studio_2", "woosh"}));
}

TEST_F(Feedback, AMusicManagerWithoutTracksListensToNothing) {
    const size_t before = Game::Steps::OnStepActivated.Count();
    auto* music = engine::GameObject::Create("Music")->AddComponent<MusicManager>();
    // With an empty list the component disables itself, and the unchanged handler count shows that
    // it did not subscribe first.
    EXPECT_FALSE(music->IsEnabled());
    EXPECT_EQ(Game::Steps::OnStepActivated.Count(), before);
}

TEST_F(Feedback, ControlsGetTheirClickUnlessMarkedManual) {
    engine::GameObject* root = Canvas();
    auto* plain =
        engine::GameObject::Create("Plain", root->GetTransform())->AddComponent<engine::ui::Button>();
    engine::GameObject* manualGo = engine::GameObject::Create("Manual", root->GetTransform());
    auto* manual = manualGo->AddComponent<engine::ui::Button>();
    manualGo->AddComponent<ManualButtonAudio>();
    auto* audio = engine::GameObject::Create("Clicks")->AddComponent<AutoButtonsAudio>();
    int pulses = 0;
    auto token = AutoButtonsAudio::OnAutoAudio.Add([&] { ++pulses; });
    Frames(1);
    // If the second pass hooked the button again, one press would give two "clic" sounds and two
    // pulses. The manual button is pressed as well and must add neither.
    audio->Refresh();  // a second pass adds nothing twice
    plain->onClick.Invoke();
    manual->onClick.Invoke();
    EXPECT_EQ(Take(), (std::vector<std::string>{"clic"}));
    EXPECT_EQ(pulses, 1);
    AutoButtonsAudio::OnAutoAudio.Remove(token);
}

class LayeredPlayer : public Feedback {
protected:
    // The initialiser runs after the Feedback constructor, so the world already exists when the
    // player is created.
    SoundManagerPlayer* player = SoundManagerPlayer::Instance();
    size_t Slots(SoundType t) { return player->Layer(t).size(); }
};

TEST_F(LayeredPlayer, ANewPlayerHearsThePotteryWheelBeforeTouchingTheSwitch) {
    // Guards the premise: with no stored value, effects count as on. Only an explicit 0 makes
    // PlaySound return null.
    ASSERT_FALSE(engine::PlayerPrefs::HasKey("sfx"));
    EXPECT_NE(player->PlaySound("pottery_wheel_spin_loop", SoundType::SFX, true), nullptr);
    EXPECT_TRUE(player->IsPlaying("pottery_wheel_spin_loop", SoundType::SFX));
    engine::PlayerPrefs::SetInt("sfx", 0);
    EXPECT_EQ(player->PlaySound("pottery_scraping", SoundType::SFX, true), nullptr);
}

TEST_F(LayeredPlayer, IdleSlotsAreReusedAndPausedOnesNever) {
    SoundManagerClip* wheel = player->PlaySound("pottery_wheel_spin_loop", SoundType::SFX, true);
    ASSERT_NE(wheel, nullptr);
    // A paused clip is silent but still claimed. Scraping must therefore open a second slot, and
    // after it stops, its replay must take that slot again, keeping the pool at 2 and the wheel
    // paused.
    wheel->PauseClip();
    player->PlaySound("pottery_scraping", SoundType::SFX, true);
    EXPECT_EQ(Slots(SoundType::SFX), 2u);
    player->StopSFX("pottery_scraping");
    player->PlaySound("pottery_scraping", SoundType::SFX, true);
    EXPECT_EQ(Slots(SoundType::SFX), 2u);
    EXPECT_TRUE(wheel->_isPaused);
    // The music layer has its own pool.
    player->PlaySound("music_studio_1", SoundType::BGM, true);
    EXPECT_EQ(Slots(SoundType::BGM), 1u);
}

TEST_F(LayeredPlayer, ABusyLoopPathSharesItsSourceInsteadOfPlayingTwice) {
    // The second request may return another clip entry, so the check compares the audio sources
    // and the number of voices instead of the returned pointers.
    SoundManagerClip* first = player->PlaySound("pottery_wheel_spin_loop", SoundType::SFX, true);
    engine::AudioSource* source = first->_audiSource.Get();
    SoundManagerClip* again = player->PlaySound("pottery_wheel_spin_loop", SoundType::SFX, true);
    EXPECT_EQ(again->_audiSource.Get(), source);
    EXPECT_EQ(world().GetSystem<engine::AudioSystem>()->ActiveVoiceCount(), 1);
    EXPECT_GT(player->GetClipLength("pottery_wheel_spin_loop", SoundType::SFX), 1.f);
    // An unknown name gives a length of 0, so callers get a number even without a clip.
    EXPECT_EQ(player->GetClipLength("nothing", SoundType::SFX), 0.f);
}

TEST_F(LayeredPlayer, StoppingLoopsLeavesOneShotsAlone) {
    player->PlaySound("pottery_wheel_spin_loop", SoundType::SFX, true);
    SoundManagerClip* shot = player->PlaySound("showresult", SoundType::SFX, false);
    SoundManagerPlayer::StopLoopSFX();
    EXPECT_FALSE(player->IsPlaying("pottery_wheel_spin_loop", SoundType::SFX));
    // The only loop has been stopped, so a voice that is still active must be the one-shot.
    EXPECT_GT(world().GetSystem<engine::AudioSystem>()->ActiveVoiceCount(), 0);
    EXPECT_FALSE(shot->_audiSource->loop);
}

TEST_F(LayeredPlayer, MutingALayerDrivesItsMixerParameter) {
    ASSERT_NE(player->masterMixer.Get(), nullptr);
    ASSERT_NE(player->GetAudioGroup(SoundType::BGM), nullptr);
    EXPECT_EQ(player->GetAudioGroup(SoundType::BGM)->GetName(), "BGM");
    player->MuteBGM();
    // Starts at 0 so that the -80 below can only come from the mixer; -80 dB stands for silence
    // and 0 dB for unchanged volume.
    float db = 0;
    ASSERT_TRUE(player->masterMixer->GetFloat("BGM_Volume", db));
    EXPECT_EQ(db, -80.f);
    player->CancelMuteBGM();
    ASSERT_TRUE(player->masterMixer->GetFloat("BGM_Volume", db));
    EXPECT_EQ(db, 0.f);
}

TEST_F(Feedback, TenLaunchesInAFifthOfASecondGiveOneRigidPulse) {
    MakeHaptics();
    // A third of a second passes first, so that nothing played at start-up can throttle the first
    // launch.
    Frames(20);
    // The launches come 0.015 s apart, so the last is 0.135 s after the first and still inside the
    // throttle. Each one sends a Stop, but only the first gives a pulse.
    for (int i = 0; i < 10; ++i) {
        TapLauncher::OnLaunched.Invoke();
        Frames(1, 0.015f);
    }
    EXPECT_EQ(Presets(), (std::vector<HapticPreset>{HapticPreset::RigidImpact}));
    int stops = 0;
    for (auto k : Kinds())
        stops += k == HapticCall::Kind::Stop;
    EXPECT_EQ(stops, 10);
    // Adds 0.3 s, so the next launch comes 0.45 s after the first pulse and is allowed to play.
    Frames(15, 0.02f);
    TapLauncher::OnLaunched.Invoke();
    EXPECT_EQ(Presets().size(), 2u);
}

TEST_F(Feedback, WithHapticsOffNothingPlaysButStopsStillReachTheLibrary) {
    HapticEvents* h = MakeHaptics();
    HapticEvents::hapticsEnabled = false;
    h->Haptic(HapticPreset::HeavyImpact);
    h->StrongHaptic();
    Manipulable::OnGlobalDragged.Invoke(true);
    Frames(40);
    // The whole history is compared: three requests and 40 frames leave two Stop calls, with no
    // preset and no constant rumble among them.
    EXPECT_EQ(Kinds(), (std::vector<HapticCall::Kind>{HapticCall::Kind::Stop, HapticCall::Kind::Stop}));
}

TEST_F(Feedback, TheKnifesStopCallStopsInsteadOfBuzzing) {
    MakeHaptics();
    // The flag is an on/off state and not a mere trigger: false must send a Stop and no pulse.
    Game::GameManager::OnHapEvent.Invoke(false);
    EXPECT_EQ(Kinds(), (std::vector<HapticCall::Kind>{HapticCall::Kind::Stop}));
    Game::GameManager::OnHapEvent.Invoke(true);
    EXPECT_EQ(Presets(), (std::vector<HapticPreset>{HapticPreset::HeavyImpact}));
}

TEST_F(Feedback, TheRumbleIsRenewedWhileDraggingPausesWithTheGameAndStopsOnRelease) {
    MakeHaptics();
    // Counts over the current history at each call, so clearing the history sets it back to zero.
    auto constants = [] {
        int n = 0;
        for (auto k : Kinds())
            n += k == HapticCall::Kind::Constant;
        return n;
    };
    Manipulable::OnGlobalDragged.Invoke(true);
    // 45 / 60 = 0.75 s. One pattern starts with the drag and a second renews it, while a third is
    // not yet due.
    Frames(45);  // three quarters of a second: two patterns
    EXPECT_EQ(constants(), 2);
    const auto last = engine::Haptics::Instance().LastCall();
    ASSERT_TRUE(last);
    // The intensity varies between half and all of 0.15, so 0.075 to 0.15, with a small margin for
    // float rounding.
    EXPECT_GE(last->intensity, 0.15f * 0.5f - 1e-4f);
    EXPECT_LE(last->intensity, 0.15f + 1e-4f);
    // Frames still run at time scale 0, so the count of 0 shows that renewal follows game time.
    // After resuming, two frames are enough for one new pattern.
    engine::Time::SetTimeScale(0.f);
    engine::Haptics::Instance().ClearHistory();
    Frames(60);
    EXPECT_EQ(constants(), 0);
    engine::Time::SetTimeScale(1.f);
    Frames(2);
    EXPECT_EQ(constants(), 1);
    Manipulable::OnGlobalDragEnd.Invoke();
    EXPECT_EQ(engine::Haptics::Instance().LastCall()->kind, HapticCall::Kind::Stop);
}

TEST_F(Feedback, TheHapticsSwitchKeepsHapticsOnForANewPlayerAndStoresItsChoice) {
    engine::GameObject* go = Canvas();
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    go->AddComponent<HapticsWidget>();
    // Nothing is stored yet, so the widget must treat a missing key as on, for both the static and
    // the toggle.
    EXPECT_TRUE(HapticEvents::hapticsEnabled);
    EXPECT_TRUE(toggle->GetIsOn());
    toggle->SetIsOn(false);
    EXPECT_FALSE(HapticEvents::hapticsEnabled);
    EXPECT_EQ(Disk(HapticEvents::kHapticsKey), 0);
    // Cleared so that the Success pulse below can only come from switching haptics back on.
    engine::Haptics::Instance().ClearHistory();
    toggle->SetIsOn(true);
    EXPECT_EQ(Presets(), (std::vector<HapticPreset>{HapticPreset::Success}));
}

// The widgets set the stored state without a notice: the face still follows it, whole, by the next frame.
TEST_F(Feedback, ASwitchShowsOnlyTheFaceOfItsState) {
    engine::GameObject* go = Canvas();
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    engine::GameObject* on = engine::GameObject::Create("On");
    engine::GameObject* off = engine::GameObject::Create("Off");
    auto* face = go->AddComponent<SwitchFace>();
    face->on = on;
    face->off = off;
    Frames(1);
    EXPECT_TRUE(on->IsActiveSelf());
    EXPECT_FALSE(off->IsActiveSelf());
    // No change event is sent, so the face has to read the toggle's state during the frame; a face
    // that relied on the event would still show "on".
    toggle->SetIsOnWithoutNotify(false);
    Frames(1);
    EXPECT_FALSE(on->IsActiveSelf());
    EXPECT_TRUE(off->IsActiveSelf());
    toggle->SetIsOn(true);
    Frames(1);
    EXPECT_TRUE(on->IsActiveSelf());
    EXPECT_FALSE(off->IsActiveSelf());
}

}  // namespace

namespace {

// The ice, lip-filler and dough events, as the main scene's managers hear and feel them.
TEST_F(Feedback, IceLipAndDoughEventsPlayTheirSoundsAndRumbles) {
    // The clip names are assigned before any event is raised, since the handlers look them up on
    // the manager when they play.
    SFXManager* sfx = MakeSfx();
    sfx->chainsaw_standby = "chainsaw_standby";
    sfx->sponge_working = "sponge_working";
    sfx->hit02 = "hit02";
    HapticEvents* haptics = MakeHaptics();
    // Each row turns one event on and off. Most take a bool, but dough takes an amount, where 0.3
    // means deforming and 0 means stopped.
    struct Case {
        const char* name;
        std::function<void(bool)> raise;
        std::string sound;
        float rumble;  // the continuous intensity multiplier while on; 0 for none
    } cases[] = {
        {"saw", [](bool on) { Game::IceLineCutStep::OnAudioEvents.Invoke(on); }, "chainsaw_standby", 0.f},
        {"saw drag", [](bool on) { Game::IceLineCutStep::OnDragging.Invoke(on); }, "", 2.f},
        {"polish", [](bool on) { Game::IcePolishStep::OnPolishAction.Invoke(on); }, "sponge_working", 1.f},
        {"inject", [](bool on) { Game::LipFillerStep::OnInjecting.Invoke(on, 0.5f); }, "injecting_liquid",
         0.f},
        {"dough", [](bool on) { DeformableBrush::OnDeforming.Invoke(on ? 0.3f : 0.f); }, "deforming", 1.f},
    };
    // One shared factor of 0.5 keeps the expected value simple: 0.15 x 0.5 x rumble, which is 0.15
    // for the saw drag (2), 0.075 for polish and dough (1), and 0 for the rest.
    haptics->draggingIntensityMult = 0.5f;
    haptics->sprayingIntensityMult = 0.5f;
    haptics->deformingIntensityMult = 0.5f;
    for (const Case& c : cases) {
        c.raise(true);
        const std::vector<std::string> heard = Take();
        // Dragging the saw is felt but has no sound of its own, so an empty name means that
        // nothing may start.
        if (c.sound.empty()) {
            EXPECT_TRUE(heard.empty()) << c.name;
        } else {
            EXPECT_EQ(heard, std::vector<std::string>{c.sound}) << c.name;
            EXPECT_EQ(sfx->MainLoop(), c.sound) << c.name;
        }
        EXPECT_FLOAT_EQ(haptics->ContinuousIntensity(), 0.15f * 0.5f * c.rumble) << c.name;
        // Switching off must free the main loop and bring the rumble to 0, or the next row would
        // start with leftovers.
        c.raise(false);
        EXPECT_FALSE(sfx->IsMainLoopPlaying()) << c.name;
        EXPECT_FLOAT_EQ(haptics->ContinuousIntensity(), 0.f) << c.name;
    }

    Game::IceBrokenSculptStep::OnBrokenAction.Invoke();
    EXPECT_EQ(Take(), std::vector<std::string>{"hit02"});
    // The history has not been cleared since the manager was made, so this also shows that none of
    // the rows above played a preset.
    EXPECT_EQ(Presets(), std::vector<HapticPreset>{HapticPreset::MediumImpact});
}

}  // namespace
