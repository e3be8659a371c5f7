// The menu's buttons on the UI root: Play, the VIP level's video play and its skip, the clay level's
// button and the ice level's offer.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/stage/Customers.h"
#include "platform/debugpanel/DebugPanel.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "ui/ClayStart.h"
#include "ui/EndOfGameScreen.h"
#include "ui/LevelSelectionHooks.h"
#include "ui/ScreenHelpers.h"
#include "ui/UIManager.h"

using Game::GameManager;
using screens::Formatted;
using screens::Show;
using screens::ShowOf;

namespace {
using Hooks = LevelSelectionHooks;

// A tap on the menu starts nothing while a level is being built or once the menu is left.
GameManager* MenuReady() {
    GameManager* gm = GameManager::inst;
    return gm && gm->GetState() == GameManager::State::Menu && !gm->IsBuilding() ? gm : nullptr;
}

bool MenuLevelIsVip(const GameManager* gm) {
    // A dry run counts as not VIP, so the menu then offers plain Play even on a VIP level.
    return gm && gm->GetLevelData() && gm->GetLevelData()->vip && !gm->isDryRun();
}

void LogVideoFailure(const char* what, const std::string* reason) {
    // The reason may be null, so it is replaced by a fixed text before logging.
    engine::Log::Error("{} video failed: {}", what, reason ? *reason : std::string("no reason"));
}

void PlayNow() {
    // Checks the menu again, because a video can end after the player has left it or while a level
    // is being built.
    if (GameManager* gm = MenuReady()) gm->Play();
}

void Wire(engine::ui::Button* b, UIManager* ui, std::function<void()> fn) {
    // A button not assigned in the scene is skipped, which lets WireMenuButtons pass every
    // reference unchecked.
    if (b) b->onClick.Add(ui, std::move(fn));
}
}  // namespace

void UIManager::WireMenuButtons() {
    Wire(tapToPlay.Get(), this, [this] { OnTapPlay(); });
    Wire(tapToPlayVIP.Get(), this, [this] { OnTapPlayVIP(); });
    Wire(tapToSkipVIP.Get(), this, [this] { OnTapSkipVIP(); });
    Wire(ClayBtn.Get(), this, [this] { Clay(); });
    Wire(tryItButton.Get(), this, [this] { OnTryItButton(true); });
    Wire(iceButton.Get(), this, [this] { OnTryItButton(false); });
    Wire(loseItButton.Get(), this, [this] { OnLoseItButton(); });
    // debug refers to a plain object, so its button is looked up here; if it has none, Wire
    // ignores the null.
    if (engine::GameObject* d = debug.Get())
        Wire(d->GetComponent<engine::ui::Button>(), this, [this] { OnTapDebug(); });
}

void UIManager::OnTapPlay() {
    GameManager* gm = MenuReady();
    if (!gm) return;
    gm->Play();
    // The hook runs only after Play() has been called, and only in list mode with a hook
    // installed.
    if (ABTest_3_2_0::NewLevelIsList && Hooks::selectPlayedLevel) Hooks::selectPlayedLevel();
}

void UIManager::OnTapPlayVIP() {
    if (!MenuReady()) return;
    const bool selection = ABTest2_4_0DataManager::IsLevelSelection();
    // With level selection on, a video already watched for this level lets it start without
    // another. An unset hook counts as not watched.
    if (selection && Hooks::vipRvComplete && Hooks::vipRvComplete()) {
        PlayNow();
        return;
    }
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("VIP play: no advert door");
        return;
    }
    // The callbacks capture no pointer to this root, so they do not depend on it still existing
    // when the video ends.
    ads->PlayRewardedAd(
        "vip",
        [selection] {
            // Paid once: the level stays open for play should the player leave it.
            if (selection && Hooks::addVipRvComplete) Hooks::addVipRvComplete();
            // If the menu was left meanwhile this does nothing, but the payment above is already
            // recorded.
            PlayNow();
        },
        [](const std::string* reason) { LogVideoFailure("VIP", reason); });
}

void UIManager::OnTapSkipVIP() {
    GameManager* gm = MenuReady();
    // A second tap while the skip waits would pass over two levels.
    if (!gm || skipPending_) return;
    // Progress moves on at once, while the new level is built only after skipVIPLoadLevelDelay
    // (1.5 s by default), leaving the customer time to say goodbye. Until then skipPending_ and
    // the disabled raycaster hold off further taps; LoadNextLevelInvoke undoes both.
    gm->MoveToNextLevel(true);
    skipPending_ = true;
    if (engine::ui::GraphicRaycaster* r = inputs.Get()) r->SetEnabled(false);
    if (ABTest2_4_0DataManager::IsLevelSelection() && Hooks::stopShowingScreen) Hooks::stopShowingScreen();
    Game::Customers* c = gm->GetCustomers();
    if (c) c->SayByeAndGo(true, true, true, true, true, true);
    ShowOf(tapToPlayVIP, false);
    ShowOf(tapToSkipVIP, false);
    Show(vip, false);
    Show(vipTitle, false);
    if (c) c->Play(customerSayingByeDelay);
    Invoke("LoadNextLevelInvoke", skipVIPLoadLevelDelay);
    if (OnSkipVIP.HasSubscribers()) OnSkipVIP.Invoke();
}

void UIManager::LoadNextLevelInvoke() {
    // The flag and the input are restored before the game manager is looked up, so the menu does
    // not stay locked if there is none.
    skipPending_ = false;
    if (engine::ui::GraphicRaycaster* r = inputs.Get()) r->SetEnabled(true);
    if (GameManager* gm = GameManager::inst) gm->CreateLevel(GameManager::SequenceMode::Menu);
}

// Plain Play and the VIP pair exclude each other: a VIP level shows video play and skip, any other
// shows Play. In PriceOfferBoardMode none of them show, and the rest is skipped.
void UIManager::RefreshPlayButtons() {
    GameManager* gm = GameManager::inst;
    if (GameManager::PriceOfferBoardMode) {
        ShowOf(tapToPlay, false);
        ShowOf(tapToPlayVIP, false);
        ShowOf(tapToSkipVIP, false);
        Show(vipTitle, false);
        return;
    }
    const bool vip = MenuLevelIsVip(gm);
    ShowOf(tapToPlay, !vip);
    ShowOf(tapToPlayVIP, vip);
    ShowOf(tapToSkipVIP, vip);
    engine::ui::Button* vipPlay = tapToPlayVIP.Get();
    if (vipPlay && ABTest2_4_0DataManager::IsLevelSelection()) {
        const bool watched = Hooks::vipRvComplete && Hooks::vipRvComplete();
        // While the video icon shows, the claim text and the bonus sit 66.08 units to the side;
        // once the video is watched the icon goes and both return to x 0.
        const float x = watched ? 0.f : 66.08f;
        engine::Transform* t = vipPlay->GetTransform();
        if (engine::Transform* video = t->Find("ButtonVisuals/VideoImage"))
            video->GetGameObject()->SetActive(!watched);
        if (auto* claim = dynamic_cast<engine::ui::RectTransform*>(t->Find("ButtonVisuals/ClaimText")))
            claim->SetAnchoredPosition({x, 50.04f});
        if (engine::ui::Text* b = vipBonus.Get())
            if (auto* r = dynamic_cast<engine::ui::RectTransform*>(b->GetTransform()))
                r->SetAnchoredPosition({x, -23.7f});
    }
    // The amount comes from the end-of-game screen, so without that reference the text keeps its
    // old value.
    if (engine::ui::Text* b = vipBonus.Get(); b && vip)
        if (EndOfGameScreen* end = endOfGame.Get())
            b->SetText(Formatted(vipBonusTextFormatting, end->ComputeVipReward()));
    // With the VIP screens switch on, the title is left as it is here, neither shown nor hidden.
    if (!ABTest2_4_0DataManager::IsVipScreens()) Show(vipTitle, vip);
}

// ---- clay level

void UIManager::Clay() {
    if (!MenuReady()) return;
    // The setting picks the path: 1 plays a rewarded video first, 0 starts for free, and any other
    // value logs a wrong Start_RV and starts nothing.
    switch (GameManager::start_rv) {
        case 1: {
            AdHandler* ads = AdHandler::Instance();
            if (!ads) {
                engine::Log::Error("Clay button: no advert door");
                return;
            }
            // The video can outlast this root, so the callback holds a Ref and resolves it when it
            // runs; a null means no start.
            engine::Ref<UIManager> self(this);
            ads->PlayRewardedAd(
                "clayButtonRV",
                [self] {
                    if (UIManager* u = self.Get()) u->RVOnTapClayBtn();
                },
                [](const std::string* reason) { LogVideoFailure("Clay button", reason); });
            return;
        }
        case 0:
            // Only the free path makes this call, and it comes before the shared start code.
            clay_start::FreeStartOpportunity();
            OnTapClayBtn();
            return;
        default:
            engine::Log::Error("错误的Start_RV：{}", GameManager::start_rv);
    }
}

void UIManager::OnTapClayBtn() {
    StartClayLevel(false);
}

void UIManager::RVOnTapClayBtn() {
    StartClayLevel(true);
}

// Shared end of both paths; the wheel sound plays only after a video. The start is marked before
// PlayClay, so the mark is already set when the level begins.
void UIManager::StartClayLevel(bool wheelSound) {
    clay_start::MarkStart("button");
    if (wheelSound) clay_start::PlayWheelLoop();
    if (GameManager* gm = GameManager::inst) gm->PlayClay();
}

// ---- ice level

void UIManager::OnTryItButton(bool isPopup) {
    GameManager* gm = MenuReady();
    if (!gm) return;
    // Set before the events fire, so their listeners already see which button was tapped.
    m_isClickIcePopup = isPopup;
    gm->SetIceTry();
    gm->SetCurrentIceLevel();
    // From the panel both events fire, this one first. The small button raises only
    // OnTryButtonClick, with false.
    if (isPopup && OnTryOnLoseClick.HasSubscribers()) OnTryOnLoseClick.Invoke(true);
    if (OnTryButtonClick.HasSubscribers()) OnTryButtonClick.Invoke(isPopup);
}

void UIManager::OnLoseItButton() {
    Show(m_iceSculptPanel, false);
    // FreshIceSculptPanel offers the panel only while IceIgnoreTime() is 0 or less, so this call
    // is what ties a refusal to later refreshes.
    if (GameManager* gm = GameManager::inst) gm->SetIceIgnoreTime();
    if (OnTryOnLoseClick.HasSubscribers()) OnTryOnLoseClick.Invoke(false);
}

void UIManager::FreshIceSculptPanel() {
    GameManager* gm = GameManager::inst;
    if (!GameManager::IceSculptCheckMode || !gm) {
        Show(m_iceSculptPanel, false);
        ShowOf(iceButton, false);
        return;
    }
    const bool vip = gm->GetLevelData() && gm->GetLevelData()->vip;
    // The panel is for an untried offer: on day 2, off an ice level, with no ignore time left and
    // no VIP, it shows. Once IsIceTry() is true the small button takes its place. On day 1,
    // untried, neither shows.
    const bool panel =
        gm->GetDay() >= 2 && !gm->IsIceLevel() && gm->IceIgnoreTime() <= 0 && !vip && !gm->IsIceTry();
    Show(m_iceSculptPanel, panel);
    ShowOf(iceButton, !panel && !vip && gm->IsIceTry() && !gm->IsIceLevel());
    const std::string tryIt = Brae::Txt::TextManager::T("letstry", "global");
    if (engine::ui::Text* t = tryItText.Get()) t->SetText(tryIt);
    if (engine::ui::Text* t = iceTryText.Get()) t->SetText(tryIt);
    if (engine::ui::Text* t = loseItText.Get()) t->SetText(Brae::Txt::TextManager::T("noneed", "global"));
    // Without ice level data the name is empty, and GetSprite then returns the first sprite
    // present in each list.
    const std::string ice = gm->IceLevelData() ? gm->IceLevelData()->levelResource : std::string();
    if (engine::ui::Image* i = m_sculptIcon.Get()) i->SetSprite(GetSprite(m_iceSculptIcons, ice));
    if (engine::ui::Image* i = m_iceButtonIcon.Get()) i->SetSprite(GetSprite(m_iceSculptButtonIcons, ice));
}

// A match on part of the name, so list order decides: looking for "cat" stops at "cat_big" if that
// comes first. Empty references are skipped, and null comes back when nothing matches.
engine::Sprite* UIManager::GetSprite(const Sprites& sprites, const std::string& name) {
    for (const auto& ref : sprites)
        if (engine::Sprite* s = ref.Get(); s && s->GetName().find(name) != std::string::npos) return s;
    return nullptr;
}

// ---- small pieces

void UIManager::ShowScreenFlash() {
    Show(ScreenFlash, true);
}

void UIManager::PlayChangeHeadParticle() {
    if (engine::ParticleSystem* p = partile.Get()) p->Play();
}

void UIManager::OnTapDebug() {
    // The start-up gate initialises the panel only in debug mode; a build switched on later still opens it.
    engine::DebugPanel& panel = engine::DebugPanel::Instance();
    // Initialises on the first tap only; it has to come before Show().
    if (!panel.IsInitialized()) panel.Initialize();
    panel.Show();
}
