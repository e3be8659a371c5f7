/*
 * Runs one map entry from binding to play. SetData ties it to a LevelNode, draws it, places it and
 * adds its bars. A tap goes through OnClickEnterLevel to EnterLevelCostOrRV, which settles the VIP
 * screen, the video or the coins, and then to EnterLevel, which stores the pick and builds the
 * level. State and payment live in the node and LevelUnitManger, so after a change there the entry
 * has to be redrawn with updateState or UpdateLockUI. PlayAni shows either the unlock or the
 * earned stars, depending on the node's state.
 */
#include "meta/LevelItemView.h"

#include <algorithm>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/stage/Customers.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelProgressBarView.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelUnitManger.h"
#include "meta/LevelUnlockPop.h"
#include "meta/OstrelButton.h"
#include "meta/VipUnlockScreen.h"
#include "services/ads/AdHandler.h"
#include "services/startup/gate/GameDebug.h"
#include "services/wallet/CurrencyCounter.h"
#include "ui/CurrencyTip.h"
#include "ui/UiTemplates.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

LevelItemView* LevelItemView::Create(engine::Transform* parent) {
    return UiTemplates::CreateWith<LevelItemView>("LevelItemView", parent);
}

engine::Texture* LevelItemView::IconSprite() const {
    const engine::ui::RawImage* i = icon.Get();
    return i ? i->GetTexture() : nullptr;
}

void LevelItemView::Start() {
    if (OstrelButton* b = itemBtn.Get()) b->OnButtonClick = [this] { OnClickEnterLevel(); };
    Show(debugObj, GameDebug::IsDebugMode());
}

void LevelItemView::OnDestroy() {
    // The handler set in Start holds a bare this, so it is dropped with the entry.
    if (OstrelButton* b = itemBtn.Get()) b->OnButtonClick = nullptr;
}

// OnGetPreLevelPos and progressBarType must be set before this call, since placing the entry and
// adding its bars read them. The entry is placed before the bars because they are positioned
// relative to it.
void LevelItemView::SetData(LevelNode* data, engine::Transform* progressParent) {
    data_ = data;
    progressPar = progressParent;
    InitUI();
    SetItemPosition();
    InitProgress();
}

void LevelItemView::InitUI() {
    if (!data_) return;
    const std::string path = "LevelSelectionScreen/photo/" + data_->config.name;
    if (engine::ui::RawImage* i = icon.Get()) {
        // When the picture is missing, the old texture stays and the path is logged.
        engine::Texture2D* pic = engine::Resources::Load<engine::Texture2D>(path);
        if (pic)
            i->SetTexture(pic);
        else
            engine::Log::Error("Level picture not found: {}", path);
    }
    updateState();
    if (engine::ui::Text* t = debugId.Get()) t->SetText(std::to_string(data_->id()));
}

// Switches every state mark off first and then turns on those of the current state, so it can be
// called again after any change.
void LevelItemView::updateState() {
    if (!data_) return;
    Show(lockedObj, false);
    Show(completedObj, false);
    Show(unlockedObj, false);
    Show(unlockEffect, false);
    const ELevelState s = data_->state();
    engine::ui::RawImage* frame = bg.Get();
    // UnlockAni still counts as locked: the entry keeps its locked look and takes no taps until
    // PlayAni has set the state to Unlocked and redrawn it.
    locked_ = s == ELevelState::Locked || s == ELevelState::UnlockAni;
    if (locked_) {
        if (frame) frame->SetTexture(lockedSprite.Get());
        Show(lockedObj, true);
        // Prices show once the level is open.
        Show(rvObj, false);
        Show(coinObj, false);
        Show(timeObj, false);
    } else if (s == ELevelState::Unlocked) {
        if (frame) frame->SetTexture(unlockedSprite.Get());
        Show(unlockedObj, true);
        UpdateLockUI();
        // Of the unlocked entries, only the one whose id is curUnlockedId gets the effect.
        Show(unlockEffect, data_->id() == LevelUnitManger::Instance()->curUnlockedId);
    } else {
        Show(completedObj, true);
        if (frame) frame->SetTexture(unlockedSprite.Get());
        UpdateLockUI();
        ShowCompleteStarUI();
    }
    UpdateSilhoutteIcon(locked_);
    if (OstrelButton* b = itemBtn.Get()) b->SetInteractable(!locked_);
}

// Starts with no price shown, so a level already paid for ends up without one. Calling it right
// after SetLevelCosted clears the price.
void LevelItemView::UpdateLockUI() {
    Show(rvObj, false);
    Show(coinObj, false);
    Show(timeObj, false);
    if (!data_ || data_->IsCosted()) return;
    const LockType lock = data_->config.lockConfig();
    if (lock == LockType::Rv) Show(rvObj, true);
    if (lock == LockType::Coin) {
        Show(coinObj, true);
        if (engine::ui::Text* t = coinNum.Get()) t->SetText(std::to_string(data_->config.unlockValue));
    }
}

void LevelItemView::ShowCompleteStarUI() {
    // A node without saved data counts as zero stars. With 2 stars, objects 0 and 1 are shown and
    // the rest are hidden.
    const int stars = data_ && data_->data ? data_->data->star : 0;
    for (size_t i = 0; i < starObjs.size(); ++i)
        Show(starObjs[i], static_cast<int>(i) < stars);
}

void LevelItemView::UpdateSilhoutteIcon(bool isLock) {
    // The dark tint needs both the lock and the row's silhouette flag. In all other cases white
    // leaves the picture in its own colours.
    if (engine::ui::RawImage* i = icon.Get())
        i->SetColor(isLock && data_ && data_->config.silhouette ? silhouetteColor : engine::Colors::White);
}

// Distance up from the previous level. With the defaults it is 60 + 260 = 320, or 260 + 100 + 2 *
// 60 = 480 when a playing method needs room in between.
float LevelItemView::GetSpacePosY() const {
    if (data_ && !data_->config.playingMethod.empty()) return itemHeight + methodHeight + 2.f * spacePosY;
    return spacePosY + itemHeight;
}

void LevelItemView::SetItemPosition() {
    // Without the callback the origin is used. A first level, whose preLevelId is 0, stays right
    // at this position; others go above it: from y 640 to 960, or to 1120 with a method.
    prePosition = OnGetPreLevelPos ? OnGetPreLevelPos(this) : engine::Vec3(0.f);
    engine::Vec3 p = prePosition;
    if (data_ && data_->preLevelId() != 0) p.y += GetSpacePosY();
    UiTemplates::SetLocalPosition(GetTransform(), p);
}

// Makes one bar whose place is measured downwards from this entry's centre. It is placed and
// turned while still a child of the entry, and only then moved under progressPar, because below is
// in the entry's own space. Without a progressPar it stays on the entry. Returns null when the bar
// cannot be created.
LevelProgressBase* LevelItemView::AddBar(float below, bool underBars) {
    LevelProgressBarView* bar = LevelProgressBarView::Create(GetTransform());
    if (!bar) return nullptr;
    bar->InitUI(data_);
    engine::Transform* t = bar->GetTransform();
    UiTemplates::SetLocalPosition(t, {0.f, -below, 0.f});
    // Branches that step aside lean towards their predecessor.
    const float lean = progressBarType == ELevelBarType::Left    ? 50.f
                       : progressBarType == ELevelBarType::Right ? -50.f
                                                                 : 0.f;
    t->SetLocalEulerAngles({0.f, 0.f, lean});
    if (underBars)
        if (engine::Transform* par = progressPar.Get()) t->SetParent(par, true);
    return bar;
}

void LevelItemView::InitProgress() {
    _progressViews.clear();
    // A first level has no predecessor, so no bar leads to it.
    if (!data_ || data_->preLevelId() == 0) return;
    const bool method = !data_->config.playingMethod.empty();
    // With the defaults the lower bar sits 60 + 100 + 130 = 290 below the entry and the upper one
    // 130. PlayUnlockAni plays the list in order, so the lower one has to be added first.
    if (method) {
        // Two pieces with room for the method between them, filled from the predecessor up.
        if (LevelProgressBase* lower = AddBar(spacePosY + methodHeight + itemHeight * 0.5f, true))
            _progressViews.push_back(lower);
        if (LevelProgressBase* upper = AddBar(itemHeight * 0.5f, true)) _progressViews.push_back(upper);
    } else if (LevelProgressBase* bar = AddBar(itemHeight * 0.5f, true)) {
        _progressViews.push_back(bar);
    }
}

void LevelItemView::OnClickEnterLevel() {
    const double now = engine::Time::RealtimeSinceStartupAsDouble();
    // The time starts at -1, which lets the first tap through at once. After that, a tap within a
    // second of the last accepted one is dropped.
    if (lastClickTime_ >= 0.0 && now - lastClickTime_ < 1.0) return;
    lastClickTime_ = now;
    EnterLevelCostOrRV(nullptr);
}

// OnEnterCallback gets true just before the level is entered, and false when the VIP screen opens
// instead or the lock is of a kind not handled here. It is not called at all without data, when
// coins are short, when a video cannot start or is already pending, or when the video fails.
void LevelItemView::EnterLevelCostOrRV(std::function<void(bool)> OnEnterCallback) {
    if (!data_) return;
    auto call = [OnEnterCallback](bool v) {
        if (OnEnterCallback) OnEnterCallback(v);
    };
    LevelUnitManger* model = LevelUnitManger::Instance();
    if (data_->IsCosted()) {
        call(true);
        EnterLevel();
        return;
    }
    // A VIP level not yet opened asks on its own screen, whose video pays any lock as well: one price.
    if (OpenVipScreen(model->GetLevelIndexByLevelName(data_->config.name))) {
        call(false);
        return;
    }
    const LockType lock = data_->config.lockConfig();
    if (lock == LockType::Rv) {
        AdHandler* ads = AdHandler::Instance();
        // One video at a time, however often the entry is tapped meanwhile.
        if (!ads || videoPending_) return;
        // Both callbacks clear this again, so a failed video can be retried.
        videoPending_ = true;
        engine::Ref<LevelItemView> self(this);
        // The id is copied so that the reward can be recorded without the entry.
        const int id = data_->id();
        ads->PlayRewardedAd(
            "level_unlock_rv",
            [self, call, id] {
                LevelItemView* v = self.Get();
                // Recorded before the entry is checked, so a watched video counts even if the map
                // was closed meanwhile.
                LevelUnitManger::Instance()->SetLevelCosted(id);
                if (!v) return;
                v->videoPending_ = false;
                call(true);
                v->EnterLevel();
                const bool picked = LevelSelectionManager::inst && LevelSelectionManager::inst->isSelected;
                LevelMainUIView::Raise(LevelMainUIView::BranchNewLevelSelection, id,
                                       std::string(picked ? "levelSelectionPage" : "homePage"));
            },
            [self](const std::string* reason) {
                if (LevelItemView* v = self.Get()) v->videoPending_ = false;
                engine::Log::Error("Level video failed: {}", reason ? *reason : "");
            });
        return;
    }
    if (lock == LockType::Coin) {
        const int price = data_->config.unlockValue;
        // A balance equal to the price is enough: 100 coins buy a level at 100. When coins are
        // short, only the tip appears and nothing is charged.
        if (CurrencyCounter::GetCurrency(Currency::Coin) < price) {
            CurrencyTip::Create(Currency::Coin, CurrencyTipType::NotEnoughCurrency, 0);
            return;
        }
        // Has to come before UpdateLockUI below, which hides the price only once IsCosted is true.
        model->SetLevelCosted(data_->id());
        CurrencyCounter::AddCurrency(Currency::Coin, -price, true, true, true);
        // Lasts as long as the delay before entry. A tap in that time would find the level paid
        // and enter it at once, and the timer would then enter it a second time.
        if (LevelMainUIView* m = map.Get()) m->ShowBlocker(true, 1.8f);
        CurrencyTip::Create(Currency::Coin, CurrencyTipType::CostedCurrency, price);
        UpdateLockUI();
        // Bound to this entry: a map closed meanwhile takes the entry and the timer with it.
        engine::Tweens::DelayedCall(1.8f, [this, call] {
            call(true);
            EnterLevel();
        }).SetTarget(this);
        return;
    }
    // A lock that is neither video nor coin does not let the player in from here.
    call(false);
}

bool LevelItemView::OpenVipScreen(int index) {
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    // An index of -1, from a name that is not in the level list, counts as not VIP, and so does a
    // missing manager.
    if (!sel || index < 0 || !sel->IsVipLevel(index) || sel->levelCompleteData.IsVipOpen(index)) return false;
    VipUnlockScreen::ShowFor(index);
    return true;
}

void LevelItemView::EnterLevel() {
    if (!data_) return;
    LevelUnitManger* model = LevelUnitManger::Instance();
    const int index = model->GetLevelIndexByLevelName(data_->config.name);
    // A node whose name matches no level is left before anything changes, so the music plays on.
    if (index < 0) return;
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    // Asked again because a level already paid for skips the check in EnterLevelCostOrRV.
    if (OpenVipScreen(index)) return;
    LevelMainUIView::Raise(LevelMainUIView::OnStopMusic);
    model->SetSelectLevelId(data_->id());
    Game::GameManager* gm = Game::GameManager::inst;
    if (gm)
        if (Game::Customers* c = gm->GetCustomers()) c->SayByeAndGo(true, true, true, true, true, true);
    if (sel) {
        // The pick is stored before CreateLevel, which is given no index.
        sel->showScreen = true;
        sel->isSelected = true;
        sel->SelectionScreenLevel = index;
    }
    if (gm) {
        gm->CreateLevel(Game::GameManager::SequenceMode::Play);
        // The level list is indexed by the same number as the selection, so the range and an empty
        // slot are checked before vip is read.
        auto& levels = gm->GetLevels();
        if (sel && index < static_cast<int>(levels.size()) && levels[static_cast<size_t>(index)] &&
            levels[static_cast<size_t>(index)]->vip)
            sel->AddVipRvComplete(index);
    }
}

engine::Coroutine LevelItemView::PlayAni() {
    if (data_ && data_->state() == ELevelState::UnlockAni) {
        co_await PlayUnlockAni();
        // The state moves on only after the whole show, so one cut short leaves the level at
        // UnlockAni. updateState must follow, as it reads the new state and makes the entry
        // tappable.
        LevelUnitManger::Instance()->SetLevelState(data_->id(), ELevelState::Unlocked);
        updateState();
        co_return;
    }
    // The stars of the level just completed, one after another.
    co_await engine::WaitForSeconds(0.45f);
    const int stars = data_ && data_->data ? data_->data->star : 0;
    float t = 0.6f;
    for (int i = 0; i < stars; ++i) {
        // A star with no object to show still raises its event and takes its 0.18 s.
        if (i < static_cast<int>(starObjs.size()))
            if (engine::GameObject* s = starObjs[static_cast<size_t>(i)].Get()) {
                s->SetActive(true);
                s->GetTransform()->SetLocalScale(engine::Vec3(0.2f));
                // Growing takes 0.3 s but the next star starts after 0.18 s, so neighbouring stars
                // overlap.
                engine::DOScale(s->GetTransform(), 1.f, 0.3f).SetEase(engine::Ease::OutBack);
            }
        LevelMainUIView::Raise(LevelMainUIView::OnStarEffect, i);
        t -= 0.18f;
        co_await engine::WaitForSeconds(0.18f);
    }
    // t is at most 0.6 here, so the closing wait comes to 1 s for any number of stars. Three stars
    // take 0.45 + 3 * 0.18 + 1 = 1.99 s in all.
    t = std::max(t, 1.f);
    co_await engine::WaitForSeconds(t);
}

engine::Coroutine LevelItemView::PlayUnlockAni() {
    // Each bar is awaited before the next one starts, so the fill runs through them in one
    // direction.
    for (auto& ref : _progressViews)
        if (LevelProgressBase* v = ref.Get()) co_await v->PlayAni();
    engine::Transform* root = GetTransform()->Find("root");
    // Only the child named root is hidden. The entry itself stays active and gives the pop its
    // picture and position.
    if (root) root->GetGameObject()->SetActive(false);
    engine::Ref<LevelUnlockPop> pop(LevelUnlockPop::Create());
    if (LevelUnlockPop* p = pop.Get()) p->ShowUI(IconSprite(), GetTransform()->GetPosition());
    co_await engine::WaitForSeconds(0.35f);
    if (LevelMainUIView* m = map.Get()) m->PlayParticalEffect();
    co_await engine::WaitForSeconds(2.f);
    // The drawing comes back just before the pop is removed, about 2.35 s after it appeared, so
    // the spot is not left empty.
    if (root) root->GetGameObject()->SetActive(true);
    if (LevelUnlockPop* p = pop.Get()) engine::Destroy(p->GetGameObject());
}

ENGINE_ENUM(ELevelBarType, "ELevelBarType", {"Vertical", 0}, {"Left", 1}, {"Right", 2});
// map, progressBarType and OnGetPreLevelPos are not registered here, so the code that creates an
// entry has to set them.
ENGINE_TYPE(LevelItemView, "Game.LevelItemView", engine::Component) {
    t.Field("spacePosY", &LevelItemView::spacePosY);
    t.Field("itemHeight", &LevelItemView::itemHeight);
    t.Field("methodHeight", &LevelItemView::methodHeight);
    t.Field("silhouetteColor", &LevelItemView::silhouetteColor);
    t.Field("icon", &LevelItemView::icon);
    t.Field("bg", &LevelItemView::bg);
    t.Field("lockedSprite", &LevelItemView::lockedSprite);
    t.Field("unlockedSprite", &LevelItemView::unlockedSprite);
    t.Field("lockedObj", &LevelItemView::lockedObj);
    t.Field("completedObj", &LevelItemView::completedObj);
    t.Field("unlockedObj", &LevelItemView::unlockedObj);
    t.Field("starObjs", &LevelItemView::starObjs);
    t.Field("itemBtn", &LevelItemView::itemBtn);
    t.Field("rvObj", &LevelItemView::rvObj);
    t.Field("coinObj", &LevelItemView::coinObj);
    t.Field("timeObj", &LevelItemView::timeObj);
    t.Field("coinNum", &LevelItemView::coinNum);
    t.Field("debugId", &LevelItemView::debugId);
    t.Field("debugObj", &LevelItemView::debugObj);
    t.Field("unlockEffect", &LevelItemView::unlockEffect);
}
