/*
 * Spreads the game's levels as icons over the pages and starts the picked one. The pick lives in
 * LevelSelectionManager as SelectionScreenLevel, and the light, the page marker and Play read it
 * from there. Start or EnsureIcons builds the icons through InitLevelIcon, which has to come
 * before SetLight because the light is hung on an icon. Play leads to Launch directly, or through
 * a rewarded video for a VIP level whose video is not yet recorded.
 */
#include "meta/LevelSelectionScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelData.h"
#include "game/stage/Customers.h"
#include "meta/LevelIconItem.h"
#include "meta/LevelSelectionManager.h"
#include "meta/NewScrollMovePage.h"
#include "meta/VipLevelIconItem.h"
#include "services/ads/AdHandler.h"

using Game::GameManager;

// The pick is used directly as an index into the icon list. Callers get null without a manager,
// for an index outside the list, or when the icon object is already gone.
LevelIconItem* LevelSelectionScreen::currentLevelItem() {
    const LevelSelectionManager* sel = LevelSelectionManager::inst;
    if (!sel) return nullptr;
    const int i = sel->SelectionScreenLevel;
    if (i < 0 || i >= static_cast<int>(allLevelIconItems.size())) return nullptr;
    return allLevelIconItems[static_cast<size_t>(i)].Get();
}

void LevelSelectionScreen::Start() {
    newScrollMovePage = GetGameObject()->GetComponentInChildren<NewScrollMovePage>(true);
    // The scroll page keeps this action, so it holds a Ref and checks it, rather than a bare
    // pointer to a screen that may have been destroyed.
    if (NewScrollMovePage* p = newScrollMovePage.Get())
        p->EndDragAction = [self = engine::Ref<LevelSelectionScreen>(this)](int page) {
            if (LevelSelectionScreen* s = self.Get()) s->ShowLabel(page);
        };
    EnsureIcons();
    if (engine::ui::Button* b = playButton.Get()) b->onClick.Add(this, [this] { Play(); });
}

void LevelSelectionScreen::OnEnable() {
    // Before the first build there is nothing to light, and InitLevelIcon sets the light and label
    // itself. The list is static, so it can also still hold dead icons of a destroyed screen;
    // testing the first one catches that.
    if (allLevelIconItems.empty() || !allLevelIconItems.front().Get()) return;
    SetLight();
    SetLabel();
}

void LevelSelectionScreen::OnDestroy() {
    if (NewScrollMovePage* p = newScrollMovePage.Get()) p->EndDragAction = nullptr;
}

void LevelSelectionScreen::EnsureIcons() {
    if (!built_) InitLevelIcon();
}

void LevelSelectionScreen::InitLevelIcon() {
    // The templates are used up by the first build.
    built_ = true;
    // Icons of an earlier run's screen are gone with it.
    allLevelIconItems.clear();
    GameManager* gm = GameManager::inst;
    // An empty page list must stop here, since pagePanels.size() - 1 below would wrap round to a
    // huge number.
    if (!gm || pagePanels.empty()) {
        engine::Log::Error("Level selection: no levels or no pages to show them on");
        return;
    }
    const auto& levels = gm->GetLevels();
    // With sixteen icons to a page, index 15 goes to page 0 and index 16 to page 1. If only two
    // pages exist, index 40 works out as page 2 and is held at page 1.
    for (size_t i = 0; i < levels.size(); ++i) {
        const Game::LevelData* level = levels[i];
        // An empty slot in the level list takes the normal template, and its copy is named after
        // its index.
        LevelIconItem* tmpl = level && level->vip ? static_cast<LevelIconItem*>(vip.Get()) : normal.Get();
        // More levels than pages: the last page takes the rest rather than none.
        const size_t page = std::min(static_cast<size_t>(PageOf(static_cast<int>(i))), pagePanels.size() - 1);
        engine::GameObject* panel = pagePanels[page].Get();
        if (!tmpl || !panel) continue;
        engine::GameObject* copy = engine::Instantiate(tmpl->GetGameObject(), panel->GetTransform());
        copy->SetName(level ? level->GetName() : std::to_string(i));
        copy->SetActive(true);
        auto* item = copy->GetComponent<LevelIconItem>();
        item->Init(level, static_cast<int>(i));
        allLevelIconItems.emplace_back(item);
    }
    SetLight();
    SetLabel();
    // Destroyed only after the loop, because every copy is made from one of these two.
    for (LevelIconItem* t : {normal.Get(), static_cast<LevelIconItem*>(vip.Get())})
        if (t) engine::Destroy(t->GetGameObject());
}

void LevelSelectionScreen::SetLight() {
    engine::Transform* l = light.Get();
    LevelIconItem* picked = currentLevelItem();
    if (!l || !picked) return;
    // The false keeps the light's local values through the move, so the lines below set them
    // afresh to centre it on the new icon at normal size.
    l->SetParent(picked->GetTransform(), false);
    l->SetLocalPosition(engine::Vec3(0.f));
    l->SetLocalScale(engine::Vec3(1.f));
    l->SetLocalRotation(engine::Quaternion::Identity());
    l->SetAsFirstSibling();
}

void LevelSelectionScreen::SetLabel() {
    const LevelSelectionManager* sel = LevelSelectionManager::inst;
    // For picked level 20 this gives page 1: the marker at index 1 becomes opaque, the others fade
    // to 0.3, and the scroll moves to that page.
    const int page = PageOf(sel ? sel->SelectionScreenLevel : 0);
    ShowLabel(page);
    if (NewScrollMovePage* p = newScrollMovePage.Get()) p->MoveToPage(page);
}

void LevelSelectionScreen::ShowLabel(int value) {
    for (size_t i = 0; i < labels.size(); ++i)
        if (engine::ui::Graphic* g = labels[i].Get())
            g->SetColor(engine::Color(1.f, 1.f, 1.f, static_cast<int>(i) == value ? 1.f : 0.3f));
}

void LevelSelectionScreen::Play() {
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    // A press while a video is still pending is dropped, so one video cannot be asked for twice.
    if (!sel || videoPending_) return;
    sel->isSelected = true;
    if (!sel->IsVipLevel(sel->SelectionScreenLevel) || sel->VipRvComplete()) {
        Launch(false);
        return;
    }
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("Level selection: no advert door");
        return;
    }
    // Set before the call, so that a callback running at once can clear it again.
    videoPending_ = true;
    engine::Ref<LevelSelectionScreen> self(this);
    ads->PlayRewardedAd(
        "vip",
        [self] {
            if (LevelSelectionScreen* s = self.Get()) s->Launch(true);
        },
        [self](const std::string* reason) {
            engine::Log::Error("VIP level video failed: {}", reason ? *reason : "");
            if (LevelSelectionScreen* s = self.Get()) s->videoPending_ = false;
        });
}

// The pending flag is cleared ahead of the early return, so Play works again even when no level
// can be started.
void LevelSelectionScreen::Launch(bool afterVideo) {
    videoPending_ = false;
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    GameManager* gm = GameManager::inst;
    if (!sel || !gm) return;
    sel->showScreen = false;
    // Recorded before the level is created, so VipRvComplete is asked with the new video already
    // counted.
    if (afterVideo) sel->AddVipRvComplete(sel->SelectionScreenLevel);
    if (Game::Customers* c = gm->GetCustomers()) c->SayByeAndGo(true, true, true, true, true, true);
    gm->CreateLevel(GameManager::SequenceMode::Play);
}

// The scroll page is not registered here because Start finds it among the children.
ENGINE_TYPE(LevelSelectionScreen, "LevelSelectionScreen", engine::Component) {
    t.Field("labels", &LevelSelectionScreen::labels);
    t.Field("normal", &LevelSelectionScreen::normal);
    t.Field("vip", &LevelSelectionScreen::vip);
    t.Field("pagePanels", &LevelSelectionScreen::pagePanels);
    t.Field("light", &LevelSelectionScreen::light);
    t.Field("playButton", &LevelSelectionScreen::playButton);
}
