#pragma once
// The UI root: one panel per game state, the clay bar and the HUD pieces the level flow uses.

#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "steps/sculpting/core/ClayBarHooks.h"

class GameMenuPopupManager;
class EndOfGameScreen;
class GameRateUsRewardUI;
class StepsWidget;
namespace engine {
class ParticleSystem;
class Sprite;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Graphic;
class GraphicRaycaster;
class Image;
class Text;
}  // namespace engine::ui
namespace Game {
class Step;
class Steps;
}  // namespace Game

class UIManager : public engine::Component {
public:
    // Named sprites are looked up by a part of their name.
    using Sprites = std::vector<engine::Ref<engine::Sprite>>;

    static inline UIManager* inst = nullptr;
    // The clay bar's counters, shared with the sculpting steps.
    static inline bool& addClay = ClayBarHooks::addClay;
    static inline bool& isShowClay = ClayBarHooks::isShowClay;
    static inline bool& isSendClayBarFull = ClayBarHooks::sendClayBarFull;
    static inline int& flyMud = ClayBarHooks::flyMud;
    static inline int MinLevelForShop = 14;
    static inline bool ShopAutoJump = false;
    static inline engine::Event<Game::Step*> OnProgressionComplete;
    static inline engine::Event<> OnSkipVIP;
    // An ice try button was tapped; true when on the offer panel.
    static inline engine::Event<bool> OnTryButtonClick;
    // The ice offer was taken (true) or declined (false) on its panel.
    static inline engine::Event<bool> OnTryOnLoseClick;
    static inline bool m_isClickIcePopup = false;

    // The daily reward calendar (a meta screen), shown by the level flow.
    engine::Ref<engine::Component> dailyRewardUI;
    // The HUD's clay collection bar, its fill and the three mud pieces that fly into it.
    engine::Ref<engine::Transform> ClayBar;
    engine::Ref<engine::ui::Image> LineImg;
    std::vector<engine::Ref<engine::Transform>> MudList;
    // Kept for the scene; the saved "CurClayIndex" is what counts.
    int CurClayIndex = 0;
    // HUD pieces that step aside for the dark show scene.
    engine::Ref<engine::Transform> StepUI;
    engine::Ref<engine::Transform> HomeBtnUI;
    engine::Ref<engine::Transform> CoinUI;
    engine::Ref<engine::Transform> VIPUI;
    // The HUD's VIP badge, shown while a VIP customer's level is played.
    engine::Ref<engine::GameObject> vip;
    // Reopens the debug options panel once the start-up one is closed; shown only with debug settings on.
    engine::Ref<engine::GameObject> debug;
    engine::Ref<GameMenuPopupManager> menuPopupManager;
    // The menu's button for the clay level on offer, with its video and free looks.
    engine::Ref<engine::ui::Button> ClayBtn;
    engine::Ref<engine::GameObject> ClayBtnRV;
    engine::Ref<engine::GameObject> ClayBtnNotRv;

    // Panels, one per state.
    engine::Ref<engine::ui::GraphicRaycaster> inputs;
    engine::Ref<engine::GameObject> menu;
    engine::Ref<engine::GameObject> hud;
    engine::Ref<engine::GameObject> shopUI;
    engine::Ref<EndOfGameScreen> endOfGame;
    float endOfGameDelay = 0.f;
    engine::Ref<GameRateUsRewardUI> m_rateUsRewardUI;
    engine::Ref<engine::ui::Button> tapToPlay;
    // A VIP level is played after a video, or skipped.
    engine::Ref<engine::ui::Button> tapToPlayVIP;
    engine::Ref<engine::ui::Button> tapToSkipVIP;
    float skipVIPLoadLevelDelay = 1.5f;
    float customerSayingByeDelay = 1.f;
    engine::Ref<engine::GameObject> vipTitle;
    engine::Ref<engine::ui::Text> vipBonus;
    std::string vipBonusTextFormatting = "vipbonusformatting";
    // The ice level on offer: a panel on the menu, then a small button once tried.
    engine::Ref<engine::GameObject> m_iceSculptPanel;
    engine::Ref<engine::ui::Text> tryItText;
    engine::Ref<engine::ui::Text> loseItText;
    engine::Ref<engine::ui::Text> iceTryText;
    engine::Ref<engine::ui::Button> tryItButton;
    engine::Ref<engine::ui::Button> loseItButton;
    engine::Ref<engine::ui::Button> iceButton;
    engine::Ref<engine::ui::Image> m_sculptIcon;
    engine::Ref<engine::ui::Image> m_iceButtonIcon;
    Sprites m_iceSculptIcons;
    Sprites m_iceSculptButtonIcons;
    engine::Ref<engine::GameObject> ScreenFlash;
    // The photo album: its menu button (from minLevelForPolaroids on) and its popup.
    engine::Ref<engine::GameObject> polaroids;
    engine::Ref<engine::GameObject> polaroidsPopup;
    int minLevelForPolaroids = 1;
    engine::Ref<engine::ParticleSystem> partile;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> levelTextGame;
    std::string levelTextFormatting = "levelformatting";
    engine::Ref<engine::ui::Text> startText;

    // Step bar.
    engine::Ref<StepsWidget> stepsWidget;
    engine::Ref<engine::GameObject> stepsProgressionRoot;
    engine::Ref<engine::ui::Image> stepProgression;
    engine::AnimationCurve progressionToFillAmount = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float progressionLerp = 0.25f;
    bool ignoreLastStep = true;
    engine::Ref<engine::ui::Graphic> pulseProgression;
    float pulseProgressionDelay = 0.f;
    float pulseProgressionDuration = 0.5f;
    engine::Vec3 pulseProgressionScale{2.f, 2.f, 2.f};
    engine::Ease pulseProgressionColorEase = engine::Ease::InQuad;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Re-applies the panels of the current state.
    void RefreshUI();
    void RefreshLevelUI();
    int GetLevelDay() const;
    // Delayed call by name: shows the end-of-level screen.
    void EndOfGameInvoke();
    void OnTapPlay();
    void OnTapPlayVIP();
    void OnTapSkipVIP();
    // Delayed call by name after a VIP skip: input back on, the next level built into the menu.
    void LoadNextLevelInvoke();
    // The clay button: free, or after a video, as the remote setting says.
    void Clay();
    void RVOnTapClayBtn();
    void OnTryItButton(bool isPopup);
    void OnLoseItButton();
    void FreshIceSculptPanel();
    void ShowScreenFlash();
    void PlayChangeHeadParticle();
    // The first sprite whose name contains name.
    static engine::Sprite* GetSprite(const Sprites& sprites, const std::string& name);
    void OnBusy(int count);
    // A photo's replay: the album closes and that level is played again without changing progress.
    void OnPolaroidPlay(int level);
    bool PulsedStep() const { return pulsedStep_; }
    // Hides the clay bar and resets its pieces.
    void HideClayBar();
    // Sets the clay bar up for a level, once per level, unless the feature or the level says no.
    void ClayInit();
    // Once the bar is full, tells the game controller (once).
    void CheckClayBarFull(int pieces);
    // Starts the flight of mud piece 1..3 into the bar while the bar shows.
    void ShowWud(int index);
    // Dark show scene: the HUD steps aside, and comes back.
    void LightOff();
    void LightOn();
    // The one-time automatic shop opening, asked by the menu chain: true when the shop is being opened.
    bool CheckShowShopBtn();
    // Shows the clay button while a clay level is on offer.
    void FreshClayBtn();
    void OnTapClayBtn();
    void OnTapDebug();
    // Opens the shop from the menu without a state interstitial.
    engine::Coroutine OpenShop();

    float ClayFill() const { return clayFill_; }
    // Mud flights under way.
    int FlightsRunning() const;
    const std::vector<int>& FlyingPieces() const { return flights_; }

private:
    void OnStateChanged(Game::GameManager::State state, Game::GameManager::State old);
    void OnInitSteps(Game::Steps* steps);
    void OnStepActivated(Game::Steps* steps, int activeStep);
    void OnFinishedSteps(Game::Steps* steps);
    void PulseProgression();
    void UpdateProgressionBar();
    void SubscribeScreens();
    void InitWud();
    engine::Coroutine FlyWud(int pindex);
    void SetClayFill(float f);
    void ShowClayBar(bool on);
    void WireMenuButtons();
    void RefreshPlayButtons();
    void StartClayLevel(bool wheelSound);

    engine::Color pulseProgressionDefaultColor{1.f, 1.f, 1.f, 1.f};
    bool pulsedStep_ = false;
    bool subscribed_ = false;
    // A VIP skip's build is waiting, with input held off.
    bool skipPending_ = false;
    float clayFill_ = 0.f;
    std::vector<int> flights_;
    std::vector<engine::CoroutineHandle> corouList_;
    std::vector<engine::Tween> tweenList_;
};
