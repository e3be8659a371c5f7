/*
 * Offers a VIP level in exchange for a rewarded video, or lets the player pass it over. ShowFor
 * picks the level and opens the screen; OnEnable resets the buttons, shows the picture and
 * schedules the later button. From there VipPlay records the watched video and starts the level
 * after a delay, while Later moves the selection on and hides the screen. The level in question is
 * not stored here: it is the manager's SelectionScreenLevel, which must be set before the screen
 * is enabled.
 */
#include "meta/VipUnlockScreen.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/stage/Customers.h"
#include "meta/LevelIconItem.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelSelectionScreen.h"
#include "meta/LevelUnitManger.h"
#include "services/ads/AdHandler.h"
#include "ui/AndroidBackButton.h"

using Game::GameManager;

namespace {
void Show(const engine::Ref<engine::ui::Button>& b, bool on) {
    if (engine::ui::Button* x = b.Get()) x->GetGameObject()->SetActive(on);
}
}  // namespace

void VipUnlockScreen::Awake() {
    if (engine::ui::Button* b = startButton.Get()) b->onClick.Add(this, [this] { VipPlay(); });
    if (engine::ui::Button* b = laterButton.Get()) b->onClick.Add(this, [this] { Later(); });
}

void VipUnlockScreen::OnEnable() {
    // A video that succeeds leaves the flag set, which keeps VipPlay shut for the rest of that
    // showing; it is cleared here for the next one.
    videoPending_ = false;
    // Back is Later, once Later is offered; before, and while the video plays, the press is held.
    Game::AndroidBackButton::AddCloser(this, [this] {
        const engine::ui::Button* later = laterButton.Get();
        if (later && later->GetGameObject()->IsActiveSelf()) Later();
        return true;
    });
    if (engine::Transform* l = light.Get()) {
        l->SetLocalScale(engine::Vec3(3.f));
        // The light drops from triple size to its normal size; OutBack carries it a little past 1
        // before it settles.
        engine::DOScale(l, 1.f, 0.6f).SetEase(engine::Ease::OutBack);
    }
    ShowPicture();
    Show(startButton, true);
    Show(laterButton, false);
    // A call left over from an earlier showing would bring up the later button too soon.
    CancelInvoke("ShowLater");
    Invoke("ShowLater", laterDelay);
}

void VipUnlockScreen::OnDisable() {
    // Left registered, the closer would go on taking back presses for a hidden screen, because it
    // returns true whether or not Later ran.
    Game::AndroidBackButton::RemoveCloser(this);
}

void VipUnlockScreen::ShowLater() {
    const engine::ui::Button* s = startButton.Get();
    // Once the video has paid, both buttons are hidden. If the delay ends after that, the hidden
    // start button keeps Later from coming back while the level is about to begin.
    Show(laterButton, s && s->GetGameObject()->IsActiveSelf());
}

LevelIconItem* VipUnlockScreen::PickedIcon() {
    // The icon list is shared by the whole class; an empty list or an unset first entry counts as
    // icons not built yet.
    if (LevelSelectionScreen::allLevelIconItems.empty() || !LevelSelectionScreen::allLevelIconItems.front()) {
        LevelSelectionManager* sel = LevelSelectionManager::inst;
        engine::GameObject* pages = sel ? sel->Screen.Get() : nullptr;
        LevelSelectionScreen* screen = pages ? pages->GetComponent<LevelSelectionScreen>() : nullptr;
        // The manager's own Screen is tried first, and the search over the scene is the fallback.
        if (!screen) screen = engine::FindObjectOfType<LevelSelectionScreen>(true);
        // Built in place: showing the pages for a moment would flash them over the map.
        if (screen) screen->EnsureIcons();
    }
    return LevelSelectionScreen::currentLevelItem();
}

void VipUnlockScreen::ShowPicture() {
    engine::ui::RawImage* i = icon.Get();
    if (!i) return;
    // A missing icon and an icon without a picture both fall through to the resources below.
    if (LevelIconItem* picked = PickedIcon())
        if (engine::Texture* pic = picked->GetSprite()) {
            i->SetTexture(pic);
            return;
        }
    // No paged screen in this build of the menu: the picture straight from the resources.
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    GameManager* gm = GameManager::inst;
    if (!sel || !gm) return;
    auto& levels = gm->GetLevels();
    const int n = sel->SelectionScreenLevel;
    // The index may be out of range or its list entry null; in either case the icon keeps the
    // texture it had.
    if (n < 0 || n >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(n)]) return;
    if (auto* pic = engine::Resources::Load<engine::Texture2D>("LevelSelectionScreen/photo/" +
                                                               levels[static_cast<size_t>(n)]->GetName()))
        i->SetTexture(pic);
}

void VipUnlockScreen::UpdateIcon() {
    if (engine::Transform* l = light.Get()) l->SetLocalScale(engine::Vec3(0.f));
    ShowPicture();
}

void VipUnlockScreen::Close() {
    if (auto* screen = engine::FindObjectOfType<LevelSelectionScreen>())
        screen->GetGameObject()->SetActive(false);
}

void VipUnlockScreen::ShowFor(int index) {
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    if (!sel) return;
    VipUnlockScreen* screen =
        sel->vipScreen.Get() ? sel->vipScreen->GetComponent<VipUnlockScreen>() : nullptr;
    // The old selection has to be saved before the next line overwrites it. With level 5 selected,
    // ShowFor(7) stores 5 here and selects 7, and Later puts 5 back.
    if (screen) screen->previousSelection = sel->SelectionScreenLevel;
    sel->SelectionScreenLevel = index;
    // Opening comes last, since the picture is looked up from the selection set above.
    sel->ShowVipUnlock();
}

void VipUnlockScreen::VipPlay() {
    AdHandler* ads = AdHandler::Instance();
    // One video per showing, however often the button is tapped.
    if (!ads || videoPending_) return;
    videoPending_ = true;
    engine::Ref<VipUnlockScreen> self(this);
    ads->PlayRewardedAd(
        "vip",
        [self] {
            VipUnlockScreen* s = self.Get();
            // The manager is looked up afresh when the video ends, as it may have gone in the
            // meantime.
            LevelSelectionManager* sel = LevelSelectionManager::inst;
            if (!s || !sel) return;
            // Recorded at once and not after startDelay, so the reward does not depend on the
            // delayed start going through.
            sel->AddVipRvComplete(sel->SelectionScreenLevel);
            // The video pays the level's own lock on the map too, and the map marks it as the one played.
            LevelUnitManger* model = LevelUnitManger::Instance();
            // A level without a node on the map leaves the map's data untouched.
            if (LevelNode* node = model->GetLevelNodeByLevelIndex(sel->SelectionScreenLevel)) {
                model->SetLevelCosted(node->id());
                model->SetSelectLevelId(node->id());
            }
            Show(s->startButton, false);
            Show(s->laterButton, false);
            engine::Tweens::DelayedCall(s->startDelay, [self] {
                // The screen and the game manager are checked again because either may be gone
                // once startDelay has passed.
                VipUnlockScreen* v = self.Get();
                GameManager* gm = GameManager::inst;
                if (!v || !gm) return;
                if (Game::Customers* c = gm->GetCustomers())
                    c->SayByeAndGo(true, true, true, true, true, true);
                if (LevelSelectionManager* sel = LevelSelectionManager::inst) {
                    sel->isSelected = true;
                    sel->showScreen = true;
                }
                gm->CreateLevel(GameManager::SequenceMode::Play);
            }).SetTarget(s);
        },
        [self](const std::string* reason) {
            // After a failure the start button is still showing, so clearing the flag lets the
            // player try again.
            if (VipUnlockScreen* s = self.Get()) s->videoPending_ = false;
            engine::Log::Error("VIP video failed: {}", reason ? *reason : "");
        });
}

void VipUnlockScreen::Later() {
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    // Level 0 is a valid selection, so only a negative previousSelection means that none was
    // saved.
    if (sel) {
        // Opened from the map the menu keeps its level; after a level the VIP level is passed over.
        sel->SelectionScreenLevel =
            previousSelection >= 0 ? previousSelection : sel->GetNextLevel(sel->SelectionScreenLevel);
        // A saved selection serves one showing; left in place, it would be restored after a later
        // opening that did not come through ShowFor.
        previousSelection = -1;
    }
    GetGameObject()->SetActive(false);
}

ENGINE_TYPE(VipUnlockScreen, "Game.VipUnlockScreen", engine::Component) {
    t.Field("startButton", &VipUnlockScreen::startButton);
    t.Field("laterButton", &VipUnlockScreen::laterButton);
    t.Field("icon", &VipUnlockScreen::icon);
    t.Field("light", &VipUnlockScreen::light);
    t.Field("laterDelay", &VipUnlockScreen::laterDelay);
    t.Field("startDelay", &VipUnlockScreen::startDelay);
    t.Method("ShowLater", &VipUnlockScreen::ShowLater);
    t.Method("UpdateIcon", &VipUnlockScreen::UpdateIcon);
    t.Method("Close", &VipUnlockScreen::Close);
}
