/*
 * Runs the end of a level: rates the steps, fills three bars, shows the stars, photographs the
 * piece, advances the unlock bar and pays the reward. OnEnable starts VictoryCR, which awaits
 * these stages in turn. The stars and the computed reward are kept in members, from which the
 * buttons later work. ReportOutcome tells the game manager of success or failure, and a claim pays
 * once and then schedules the next level. Disabling the screen stops the sequence and drops the
 * reward.
 */
#include "ui/EndOfGameScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "game/stage/Customers.h"
#include "game/stage/Pause.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/BloomEffect.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/PostProcessLayer.h"
#include "steps/decorating/PostProcessVolume.h"
#include "ui/GiftDistribution.h"
#include "ui/PolaroidsManager.h"
#include "ui/RatingWidget.h"
#include "ui/ScreenHelpers.h"
#include "ui/UIManager.h"
#include "ui/UnlockUI.h"

using Game::GameManager;

using screens::Formatted;
using screens::Show;
using screens::ShowOf;

namespace {
// FillBars and ShowStars ask this at the moment they run, to see whether a tap has just ended and
// the animation should be cut short.
bool Released() {
    return engine::Input::GetMouseButtonUp(0);
}
}  // namespace

void EndOfGameScreen::Awake() {
    // -1 means that no star count is forced; VictoryCR takes any other value in place of the
    // rating.
    DEBUGForceNumStars = -1;
    // Buttons that are not assigned are skipped, so a layout may leave some out.
    auto bind = [this](const engine::Ref<engine::ui::Button>& b, auto fn) {
        if (engine::ui::Button* p = b.Get()) p->onClick.Add(this, fn);
    };
    // The two plain buttons pay the reward once over and report the coins gained; the two video
    // buttons go through OnClaimRV first.
    bind(claim, [this] { OnTapClaim(1, true); });
    bind(claimWithAmount, [this] { OnTapClaim(1, true); });
    bind(claimRV, [this] { OnClaimRV(); });
    bind(claimRVWithAmount, [this] { OnClaimRV(); });
    bind(continueButton, [this] { OnTapContinue(); });
    // The restart's own reset marks the light on without switching the lights: do it first.
    bind(retryButton, [this] {
        GlowShowOnLight();
        if (GameManager::inst) GameManager::inst->Restart();
    });
    // The screen's canvas takes no taps while the unlock bar fills.
    for (engine::Transform* t = GetTransform(); t && !raycaster_.Get(); t = t->GetParent())
        raycaster_ = t->GetGameObject()->GetComponent<engine::ui::GraphicRaycaster>();
}

// The popup holds a handler set by OpenGiftBox, which is dropped together with the screen.
void EndOfGameScreen::OnDestroy() {
    if (GiftDistribution* g = giftDistributionPopup.Get()) g->OnDisabled = nullptr;
}

void EndOfGameScreen::OnEnable() {
    // Both flags survive a disable. Without this reset a claim from the previous showing would
    // block the next one.
    claimed_ = false;
    askingVideo_ = false;
    StartCoroutine(VictoryCR());
}

void EndOfGameScreen::OnDisable() {
    engine::Tweens::Complete(GetTransform());
    // Also drops a pending LoadNextLevelInvoke.
    CancelInvoke();
    StopAllCoroutines();
    // With the reward gone, a claim or a gift handler that arrives later returns without doing
    // anything.
    reward_.reset();
    // The image lets go of its picture before the render texture is released.
    if (engine::ui::RawImage* img = polaroidImage.Get()) img->SetTexture(nullptr);
    photo_.reset();
}

// Puts the screen back to its empty state before a new showing. Clearing unlockReward_ keeps a
// gift of the last showing from being carried over.
void EndOfGameScreen::HideAll() {
    unlockReward_ = nullptr;
    if (GiftDistribution* g = giftDistributionPopup.Get()) g->GetGameObject()->SetActive(false);
    if (UnlockUI* u = unlockUI.Get()) u->Hide();
    for (auto* bar : {ressemblance.Get(), art.Get(), color.Get()})
        if (bar) bar->Reset();
    for (auto& s : stars)
        Show(s, false);
    Show(polaroid, false);
    Show(bgImage, false);
    ShowOf(continueButton, false);
    ShowOf(claimRV, false);
    ShowOf(claimRVWithAmount, false);
    Show(retryCannotCollect, false);
    Show(rewardAmountGroup, false);
}

// Draws the VIP bonus from a seed made of the level number, so that the same level gives the same
// draw however often it is computed. Level 3 seeds with 3 * 13 + 457 = 496. The generator's state
// is saved and put back, or each later random draw in the game would follow from this seed.
int EndOfGameScreen::ComputeVipReward() const {
    const auto saved = engine::Random::GetState();
    const int level = GameManager::inst ? GameManager::inst->GetLoadedLevel() : 0;
    engine::Random::InitState(static_cast<uint32_t>(level * 13 + 457));
    // The upper bound is exclusive, so adding one makes vipRewardMax reachable.
    const int draw = engine::Random::Range(vipRewardMin, vipRewardMax + 1);
    engine::Random::SetState(saved);
    return draw * UnlockManager::RewardMultiplier;
}

// Derives the reward from the star count. An empty reward_ means there is nothing to claim, which
// is the case for a replay, for zero stars and without a game manager; the texts, the claim
// buttons and ReportOutcome all go by it.
void EndOfGameScreen::ComputeReward() {
    reward_.reset();
    vipReward_ = 0;
    GameManager* gm = GameManager::inst;
    if (!gm || gm->isDryRun()) return;
    const Reward* base = numStars_ >= 3   ? &threeStarsReward
                         : numStars_ == 2 ? &twoStarsReward
                         : numStars_ == 1 ? &oneStarReward
                                          : nullptr;
    if (!base) return;
    // A copy, because the quantity is changed here and again in OnTapClaim, and the configured
    // reward must keep its value for later levels.
    reward_ = base->Clone();
    reward_->quantity *= UnlockManager::RewardMultiplier;
    // The offer is added after the multiplier and is not multiplied itself: a base of 50, a
    // multiplier of 2 and an offer of 30 give 130.
    if (GameManager::PriceOfferBoardMode)
        if (Rewarder* r = Rewarder::Instance())
            reward_->quantity += r->GetClientOfferReward(gm->GetLoadedLevel());
    // Kept apart from reward_, so a video multiplies the reward but not the VIP bonus.
    if (gm->GetLevelData() && gm->GetLevelData()->vip) vipReward_ = ComputeVipReward();
}

// Needs ComputeReward to have run, since reward_ decides between the two title wordings and
// whether the amounts are filled in. Clay levels show no title.
void EndOfGameScreen::PrepareTexts() {
    if (reward_) {
        if (engine::ui::Text* t = rewardAmount.Get())
            t->SetText(Formatted(rewardAmountFormatting, reward_->quantity));
        GameManager* gm = GameManager::inst;
        Show(vip, gm && gm->GetLevelData() && gm->GetLevelData()->vip);
        if (engine::ui::Text* t = vipRewardText.Get()) t->SetText(Formatted(vipRewardFormatting, vipReward_));
    }
    if (engine::ui::Text* t = levelComplete.Get()) {
        const int day = UIManager::inst ? UIManager::inst->GetLevelDay() : 1;
        t->SetText(Formatted(reward_ ? levelCompleteTextFormatting : levelFailedTextFormatting, day));
        t->GetGameObject()->SetActive(!GameManager::isClayLevel);
    }
}

engine::Coroutine EndOfGameScreen::WaitUnlessUserTouchesScreenCR(float howLong, bool waitForUp) {
    // A finger still down from before must be lifted first, and neither that time nor a pause
    // counts towards howLong.
    while (Pause::isPaused() || engine::Input::GetMouseButton(0))
        co_await nullptr;
    const float start = engine::Time::GetTime();
    auto passed = [&] { return engine::Time::GetTime() - start >= howLong; };
    bool down = false;
    while (!passed()) {
        if (engine::Input::GetMouseButtonDown(0)) {
            down = true;
            break;
        }
        co_await nullptr;
    }
    // Ending on the release itself lets the caller's next Released() check still see it, which is
    // how a tap during one bar makes the following ones fill at once.
    if (waitForUp && down && !passed())
        while (!engine::Input::GetMouseButtonUp(0) && !passed())
            co_await nullptr;
}

// Fills the three bars one after another, each waiting for the previous one's duration plus a gap.
// Once a release is seen, the remaining bars fill without any wait in between, so all of them
// finish in the same frame.
engine::Coroutine EndOfGameScreen::FillBars(float r, float a, float c) {
    const std::pair<Game::RatingWidget*, float> bars[] = {
        {ressemblance.Get(), r}, {art.Get(), a}, {color.Get(), c}};
    for (const auto& [bar, value] : bars) {
        if (!bar) continue;
        // A release fills what is left at once.
        if (Released()) {
            bar->Fill(value, true);
            continue;
        }
        const float d = bar->Fill(value, false);
        co_await WaitUnlessUserTouchesScreenCR(d + waitBetweenFills, true);
    }
}

engine::Coroutine EndOfGameScreen::ShowStars() {
    // Capped by the number of star objects, as the rating or a forced count could exceed it.
    const int n = std::min<int>(numStars_, static_cast<int>(stars.size()));
    // A tap that ended the bars also skips the star animation, its delays and its OnStar events.
    if (Released()) {
        for (int i = 0; i < n; ++i)
            Show(stars[static_cast<size_t>(i)], true);
        co_return;
    }
    co_await engine::WaitForSeconds(starsDelay);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* s = stars[static_cast<size_t>(i)].Get();
        if (!s) continue;
        s->SetActive(true);
        if (OnStar.HasSubscribers()) OnStar.Invoke(i);
        co_await engine::WaitForSeconds(starPunchDelay);
        auto punch = engine::DOPunchScale(s->GetTransform(), starPunchScale, starPunchScaleDuration,
                                          starPunchScaleVibrato, starPunchScaleElasticity);
        // An inactive tween ends the wait too; otherwise a punch stopped before its end would hold
        // up the sequence for good.
        co_await engine::WaitWhile([punch] { return punch.IsActive() && !punch.IsComplete(); });
    }
    co_await engine::WaitForSeconds(showPolaroidDelay);
}

// The whole show, in an order that matters: the rating sets numStars_, ComputeReward needs it, and
// PrepareTexts needs the reward. The photo comes after the stars, and the unlock bar after the
// photo.
engine::Coroutine EndOfGameScreen::VictoryCR() {
    HideAll();
    GameManager* gm = GameManager::inst;
    float r = 0.f, a = 0.f, c = 0.f;
    // Without steps the three values stay at 0 and no star is given.
    numStars_ = gm && gm->GetSteps() ? Game::RatingEvaluator::Evaluate(gm->GetSteps(), r, a, c) : 0;
    // Forcing changes the stars and thus the reward, while the bars still fill to the real rating.
    if (DEBUGForceNumStars != -1) numStars_ = DEBUGForceNumStars;
    ComputeReward();
    PrepareTexts();
    if (gm)
        if (Game::Customers* cu = gm->GetCustomers()) {
            // The customer gets the piece before the first wait, so the reaction plays alongside
            // the bars.
            cu->Finish(gm->GetSteps() ? gm->GetSteps()->root.Get() : nullptr, numStars_);
            cu->ShowCustomerEmotion(true);
        }
    co_await WaitUnlessUserTouchesScreenCR(waitBeforeFills, true);
    co_await FillBars(r, a, c);
    co_await ShowStars();
    ShowPolaroid();
    co_await ShowUnlockCR();
}

void EndOfGameScreen::SetTapsEnabled(bool on) {
    if (engine::ui::GraphicRaycaster* r = raycaster_.Get()) r->SetEnabled(on);
}

// Decides what follows the photo: straight to the claim, or first the unlock bar and perhaps a
// gift. Each path calls ReportOutcome exactly once, and the claim appears after it, or after the
// gift box closes.
engine::Coroutine EndOfGameScreen::ShowUnlockCR() {
    GameManager* gm = GameManager::inst;
    UnlockUI* bar = unlockUI.Get();
    const int level = gm ? gm->GetCurrentLevel() : 0;
    // A replay moves no progress: no bar, no gift, no claim.
    if (gm && gm->isDryRun()) {
        ReportOutcome();
        co_return;
    }
    if (GameManager::isClayLevel || !bar || !bar->HasUnlockLeft(level + 1)) {
        ReportOutcome();
        ShowClaimRV();
        co_return;
    }
    // A failed level shows the bar where it stands, without moving it. ShowClaimRV then returns at
    // once unless there is a reward.
    if (numStars_ == 0) {
        bar->Show(level);
        ReportOutcome();
        ShowClaimRV();
        co_return;
    }
    SetTapsEnabled(false);
    float t = 0.f;
    // The game manager's level moves on at the claim, later than this, so the bar is sent one
    // ahead: on level 4 it fills to 5. Animate also writes its duration into t, which times the
    // wait.
    unlockReward_ = bar->Animate(level + 1, t);
    co_await engine::WaitForSeconds(t);
    SetTapsEnabled(true);
    // No gift was reached or there is no popup to show it in, so the claim comes directly.
    if (!unlockReward_.Get() || !giftDistributionPopup.Get()) {
        ReportOutcome();
        ShowClaimRV();
        co_return;
    }
    co_await engine::WaitForSeconds(openGiftDistributionDelay);
    bar->Hide();
    OpenGiftBox();
    // Reported while the gift box is still shown.
    ReportOutcome();
}

// Hands the unlocked gift to the popup and opens it. The caller must have checked that the popup
// exists. The handlers are set before the popup becomes active, and they hold references instead
// of plain pointers because the screen or the bar may be gone when they run.
void EndOfGameScreen::OpenGiftBox() {
    GiftDistribution* box = giftDistributionPopup.Get();
    box->giftDistributionType = GiftDistributionType::EndOfGame;
    box->toGive = unlockReward_;
    engine::Ref<EndOfGameScreen> self(this);
    // Assigned, never added: the handler is there once however often the box opens.
    box->OnDisabled = [self] {
        if (EndOfGameScreen* s = self.Get()) s->OnAfterGift();
    };
    engine::Ref<UnlockUI> bar = unlockUI;
    box->OnGiftClaimed = [bar] {
        if (UnlockUI* u = bar.Get()) u->SetCurrentUnlockIndex();
    };
    box->GetGameObject()->SetActive(true);
}

// The popup can also be disabled because the screen itself goes away, in which case no claim must
// appear.
void EndOfGameScreen::OnAfterGift() {
    if (GetGameObject()->IsActiveInHierarchy()) ShowClaimRV();
}

void EndOfGameScreen::ShowPolaroid() {
    Show(polaroid, true);
    Show(bgImage, true);
    // The effects are on just when the level needs the glow and the room is dark. They stay so
    // until GlowShowOnLight switches them off.
    SwitchScreenEffects(GlowDataManager::IsNeedShowGlow() && !GlowDataManager::isOnLight);
    if (engine::Camera* cam = polaroidCamera.Get()) TakePhoto(*cam);
    if (OnShowPolaroid.HasSubscribers()) OnShowPolaroid.Invoke();
}

// Renders the camera once into its own texture, reads the result back, stores it under the loaded
// level with its stars and puts it in the frame. Without a render device or a world no photo is
// taken and the rest of the show goes on.
void EndOfGameScreen::TakePhoto(engine::Camera& camera) {
    engine::RenderDevice* device = engine::GetRenderDevice();
    engine::World* world = engine::World::Current();
    if (!device || !world) return;
    photo_ = std::make_shared<engine::RenderTexture>(polaroidRenderTextureWidth, polaroidRenderTextureHeight,
                                                     polaroidRenderTextureDepth);
    photo_->Create();
    camera.SetTargetTexture(photo_);
    world->GetSystem<engine::RenderSystem>()->RenderCamera(camera, *device);
    // Without this the camera would keep drawing into the photo instead of its normal target.
    camera.SetTargetTexture(nullptr);
    // The frame shows a copy: a render target does not survive a lost GPU context.
    std::shared_ptr<engine::Texture2D> picture = PolaroidsManager::ReadBack(photo_.get());
    GameManager* gm = GameManager::inst;
    if (PolaroidsManager* pm = PolaroidsManager::inst; pm && gm)
        pm->SavePicture(picture.get(), gm->GetLoadedLevel(), numStars_);
    if (engine::ui::RawImage* img = polaroidImage.Get()) img->SetTexture(picture);
}

// Tells the game manager whether the level was completed. In a replay, which has no reward, the
// stars decide and the continue button is shown; otherwise having a reward means success, and
// lacking one brings up the retry.
void EndOfGameScreen::ReportOutcome() {
    GameManager* gm = GameManager::inst;
    if (!gm) return;
    if (gm->isDryRun()) {
        ShowOf(continueButton, true);
        if (numStars_ > 0)
            gm->LevelCompleted(numStars_);
        else
            gm->LevelFailed();
    } else if (reward_) {
        gm->LevelCompleted(numStars_);
    } else {
        Show(retryCannotCollect, true);
        gm->LevelFailed();
    }
    // Recorded now because a claim clears isClayLevel.
    GameManager::RestartIsCLayLevel = GameManager::isClayLevel;
}

// Offers the claim, or nothing when there is no reward. The video button may carry its amount: a
// reward of 50 with a multiplier of 3 reads 150. The VIP bonus is not in that figure, as it has
// its own text.
void EndOfGameScreen::ShowClaimRV() {
    if (!reward_) return;
    if (ClaimRVShowAmount && claimRVWithAmount.Get()) {
        ShowOf(claimRVWithAmount, true);
        if (engine::ui::Text* t = claimRVAmount.Get())
            t->SetText(std::to_string(reward_->quantity * rvMultiplier));
    } else {
        ShowOf(claimRV, true);
    }
    if (engine::GameObject* g = rewardAmountGroup.Get()) {
        g->SetActive(true);
        engine::DOPunchScale(g->GetTransform(), rewardPunchScale, rewardPunchScaleDuration,
                             rewardPunchScaleVibrato, rewardPunchScaleElasticity)
            .SetDelay(rewardPunchDelay);
    }
}

void EndOfGameScreen::OnClaimRV() {
    // One video at a time, and none once the reward is taken.
    if (!reward_ || claimed_ || askingVideo_) return;
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("No advert handler: paying the plain reward");
        OnTapClaim(1, false);
        return;
    }
    // Set before the request and cleared by either callback, so further taps start no second video
    // in the meantime.
    askingVideo_ = true;
    // The advert may end after the screen is destroyed, so the callbacks look it up through a
    // reference.
    engine::Ref<EndOfGameScreen> self(this);
    ads->PlayRewardedAd(
        "claimmultiplier",
        [self] {
            if (EndOfGameScreen* s = self.Get()) {
                s->askingVideo_ = false;
                s->OnTapClaim(s->rvMultiplier, false);
            }
        },
        [self](const std::string* reason) {
            engine::Log::Error("Rewarded video failed: {}", reason ? *reason : std::string("no reason"));
            if (EndOfGameScreen* s = self.Get()) {
                s->askingVideo_ = false;
                // A failed video still pays the plain reward, and the claim is then used up.
                s->OnTapClaim(1, false);
            }
        });
}

// Pays the reward once and prepares the next level. Later calls return at the claimed_ check,
// whichever button or callback they come from. plainClaim marks a claim made without the video
// route, the one case that raises coinsGainedEvent.
void EndOfGameScreen::OnTapClaim(int multiplier, bool plainClaim) {
    if (!reward_ || claimed_) return;
    claimed_ = true;
    // With a bonus of 20, a multiplier of 3 and a quantity of 50 this is 20 + 3 * 50 = 170. The
    // total replaces the quantity, so Give receives the full sum.
    const int paid = vipReward_ + multiplier * reward_->quantity;
    reward_->quantity = paid;
    if (plainClaim) {
        // Read before Give, so the event carries the balance as it was ahead of this payment.
        const int balance = CurrencyCounter::GetCurrency(Currency::Coin);
        engine::Log::Info("count{}", balance);
        if (GameManager::coinsGainedEvent.HasSubscribers())
            GameManager::coinsGainedEvent.Invoke(paid, balance);
    }
    if (Rewarder* r = Rewarder::Instance()) r->Give(&*reward_);
    Show(rewardAmountGroup, false);
    ShowOf(claimRV, false);
    ShowOf(claimRVWithAmount, false);
    if (OnRewardCollected.HasSubscribers()) OnRewardCollected.Invoke();
    GameManager* gm = GameManager::inst;
    // Clay levels count in their own index and leave the normal level where it is; the other
    // branch moves it on.
    if (GameManager::isClayLevel) {
        if (GameManager::clayLevelCompleted.HasSubscribers())
            GameManager::clayLevelCompleted.Invoke(GameManager::ClayLevelStartType);
        // Reset after the event has used it, so the next clay level does not inherit this start
        // type.
        GameManager::ClayLevelStartType = " ";
        engine::PlayerPrefs::SetInt("ClayLevelsIndex", engine::PlayerPrefs::GetInt("ClayLevelsIndex", 0) + 1);
        engine::PlayerPrefs::SetInt("ClayEnd", 0);
        engine::PlayerPrefs::Save();
        GameManager::isClayLevel = false;
    } else {
        // The flag is cleared as it is used, so one request advances the clay index by one.
        if (UIManager::addClay) {
            UIManager::addClay = false;
            engine::PlayerPrefs::SetInt("CurClayIndex", engine::PlayerPrefs::GetInt("CurClayIndex", 0) + 1);
        }
        if (gm) gm->MoveToNextLevel(false);
    }
    UIManager::isShowClay = false;
    // The wait grows with the coins paid, up to a cap. With 1 second, 0.01 per coin and a cap of
    // 2, a payment of 170 waits 2.7 seconds and one of 500 waits 3.
    Invoke("LoadNextLevelInvoke",
           loadNextLevelDelay + std::min(maxCoinsDelay, loadNextLevelDelayPerCoin * paid));
}

// Gives the beforeNextLevel hook the chance to put an offer in front of the next level. A hook
// that returns true takes over the continuation and has to call it, or no level is created; when
// it returns false or is not set, the continuation runs here at once.
void EndOfGameScreen::ThroughOffer(std::function<void()> then) {
    engine::Transform* parent = GetTransform()->GetParent();
    if (!beforeNextLevel || !beforeNextLevel(parent, then)) then();
}

// A show that ended in the dark hands over with the room light on, bars back on screen.
void EndOfGameScreen::GlowShowOnLight() {
    // Does nothing when the light is already on, so the several ways out of the screen can all
    // call it.
    if (GlowDataManager::isOnLight) return;
    GlowDataManager::SetLight(true, true);
    SwitchScreenEffects(false);
    if (UIManager::inst) UIManager::inst->LightOn();
}

void EndOfGameScreen::SwitchScreenEffects(bool on) {
    // The casts give the three pointers one common type, which the list needs; unassigned ones are
    // skipped.
    for (engine::Component* c : {static_cast<engine::Component*>(bloomEffect.Get()),
                                 static_cast<engine::Component*>(postProcessVolume.Get()),
                                 static_cast<engine::Component*>(postProcessLayer.Get())})
        if (c) c->SetEnabled(on);
}

// The light goes on before the offer, so that the offer and the next level both start lit. The
// continuation captures nothing and looks up the game manager afresh, since it may run long after
// this call.
void EndOfGameScreen::LoadNextLevelInvoke() {
    GlowShowOnLight();
    ThroughOffer([] {
        GameManager* gm = GameManager::inst;
        if (!gm) return;
        // The claim has already moved the level on, hence the + 1: with MinLevelForShop at 5, the
        // shop opens when the current level has become 6.
        const bool toShop = UIManager::ShopAutoJump && !gm->isDryRun() &&
                            gm->GetCurrentLevel() == UIManager::MinLevelForShop + 1;
        gm->CreateLevel(toShop ? GameManager::SequenceMode::Shop : GameManager::SequenceMode::Menu);
    });
}

// The way out of a replay, where nothing is paid: no delay for coins and no jump to the shop, just
// the menu after a possible offer.
void EndOfGameScreen::OnTapContinue() {
    GlowShowOnLight();
    ThroughOffer([] {
        if (GameManager* gm = GameManager::inst) gm->CreateLevel(GameManager::SequenceMode::Menu);
    });
}

ENGINE_TYPE(EndOfGameScreen, "Game.EndOfGameScreen", engine::Component) {
    using E = EndOfGameScreen;
    t.Field("levelComplete", &E::levelComplete);
    t.Field("bloomEffect", &E::bloomEffect);
    t.Field("postProcessVolume", &E::postProcessVolume);
    t.Field("postProcessLayer", &E::postProcessLayer);
    t.Field("levelCompleteTextFormatting", &E::levelCompleteTextFormatting);
    t.Field("levelFailedTextFormatting", &E::levelFailedTextFormatting);
    t.Field("ressemblance", &E::ressemblance);
    t.Field("art", &E::art);
    t.Field("color", &E::color);
    t.Field("waitBeforeFills", &E::waitBeforeFills);
    t.Field("waitBetweenFills", &E::waitBetweenFills);
    t.Field("rewardAmountGroup", &E::rewardAmountGroup);
    t.Field("rewardPunchScale", &E::rewardPunchScale);
    t.Field("rewardPunchScaleDuration", &E::rewardPunchScaleDuration);
    t.Field("rewardPunchDelay", &E::rewardPunchDelay);
    t.Field("rewardAmount", &E::rewardAmount);
    t.Field("rewardAmountFormatting", &E::rewardAmountFormatting);
    t.Field("vip", &E::vip);
    t.Field("vipRewardText", &E::vipRewardText);
    t.Field("polaroid", &E::polaroid);
    t.Field("bgImage", &E::bgImage);
    t.Field("showPolaroidDelay", &E::showPolaroidDelay);
    t.Field("polaroidImage", &E::polaroidImage);
    t.Field("polaroidRenderTextureWidth", &E::polaroidRenderTextureWidth);
    t.Field("polaroidRenderTextureHeight", &E::polaroidRenderTextureHeight);
    t.Field("polaroidRenderTextureDepth", &E::polaroidRenderTextureDepth);
    t.Field("polaroidCamera", &E::polaroidCamera);
    t.Field("claim", &E::claim);
    t.Field("claimWithAmount", &E::claimWithAmount);
    t.Field("claimRV", &E::claimRV);
    t.Field("claimRVWithAmount", &E::claimRVWithAmount);
    t.Field("claimRVAmount", &E::claimRVAmount);
    t.Field("rvMultiplier", &E::rvMultiplier);
    t.Field("continueButton", &E::continueButton);
    t.Field("oneStarReward", &E::oneStarReward);
    t.Field("twoStarsReward", &E::twoStarsReward);
    t.Field("threeStarsReward", &E::threeStarsReward);
    t.Field("vipRewardMin", &E::vipRewardMin);
    t.Field("vipRewardMax", &E::vipRewardMax);
    t.Field("stars", &E::stars);
    t.Field("starsDelay", &E::starsDelay);
    t.Field("starPunchDelay", &E::starPunchDelay);
    t.Field("starPunchScale", &E::starPunchScale);
    t.Field("retryCannotCollect", &E::retryCannotCollect);
    t.Field("retryButton", &E::retryButton);
    t.Field("loadNextLevelDelay", &E::loadNextLevelDelay);
    t.Field("loadNextLevelDelayPerCoin", &E::loadNextLevelDelayPerCoin);
    t.Field("maxCoinsDelay", &E::maxCoinsDelay);
    t.Field("unlockUI", &E::unlockUI);
    t.Field("giftDistributionPopup", &E::giftDistributionPopup);
    t.Field("openGiftDistributionDelay", &E::openGiftDistributionDelay);
    // OnTapClaim schedules this by name, so the string must match the one given to Invoke.
    t.Method("LoadNextLevelInvoke", &E::LoadNextLevelInvoke);
    t.Method("ShowClaimRV", &E::ShowClaimRV);
}
