/*
 * Builds the level map from the model at each opening, then plays the opening animations one after
 * another in a coroutine. Each row takes its place from the row of the level before it, looked up
 * in levelItemDic, so rows must be created in chain order. Creating rows also fills unlockAniList
 * and unlockPopList, which PlayCompleteAni and ShowUnlockPop then work through. isPlayFinishAni
 * stays false until that sequence ends and holds back both the back button and the tutorial hand.
 * When the cloud moves on, the same row code extends the map without rebuilding it.
 */
#include "meta/LevelMainUIView.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "meta/LevelCloundView.h"
#include "meta/LevelItemView.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelTryItPop.h"
#include "meta/LevelUnitManger.h"
#include "meta/OstrelButton.h"
#include "ui/AndroidBackButton.h"
#include "ui/HandTutorialView.h"
#include "ui/UiTemplates.h"

// Instance changes only when the template yields a view; a failed creation returns null and leaves
// it as it was.
LevelMainUIView* LevelMainUIView::Create() {
    LevelMainUIView* v = UiTemplates::CreateWith<LevelMainUIView>("LevelMainUIView");
    if (v) Instance = v;
    return v;
}

void LevelMainUIView::Start() {
    if (OstrelButton* b = homeButton.Get()) b->OnButtonClick = [this] { OnClickHomeButton(); };
    // Back goes home like the button, once the opening has played; during it the press is held.
    Game::AndroidBackButton::AddCloser(this, [this] {
        if (isPlayFinishAni) OnClickHomeButton();
        return true;
    });
}

// Undoes what Start registered: both callbacks capture this and must not outlive the view.
void LevelMainUIView::OnDestroy() {
    Game::AndroidBackButton::RemoveCloser(this);
    if (OstrelButton* b = homeButton.Get()) b->OnButtonClick = nullptr;
    HideTutorialHand();
}

// Null for an id that has no row, so callers can pass ids that may not be on the map and test the
// result.
LevelItemView* LevelMainUIView::Entry(int levelId) const {
    auto it = levelItemDic.find(levelId);
    return it == levelItemDic.end() ? nullptr : it->second.Get();
}

float LevelMainUIView::ViewportHeight() const {
    engine::ui::ScrollRect* s = scrollRect.Get();
    engine::ui::RectTransform* vp = s ? s->GetViewport() : nullptr;
    return vp ? vp->GetRect().height : 0.f;
}

// Resetting isLeft makes the branches fall on the same sides at every rebuild. The cloud is a
// child of the content that ShowLevelItems empties, so its reference is dropped first and a new
// one gets made. The rows must exist before PlayCompleteAni starts, since it looks up entries and
// reads the lists they fill.
void LevelMainUIView::ShowLevelUI() {
    isLeft = false;
    cloundView = nullptr;
    isPlayEffect = false;
    ShowLevelItems();
    StartCoroutine(PlayCompleteAni());
    Raise(OnPlayMusic);
}

void LevelMainUIView::ShowLevelItems() {
    engine::ui::RectTransform* content = contentRect.Get();
    if (!content) return;
    // A new map's canvas gets its screen size only at the next frame; the list is placed against the
    // viewport now.
    if (auto* canvas = GetComponent<engine::ui::Canvas>())
        if (canvas->IsRootCanvas()) canvas->UpdateRootPlacement();
    engine::Transform* ct = content->GetTransform();
    // Runs from the last child down, because an immediate destroy shifts the indices of the
    // children after it.
    for (int i = ct->GetChildCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(ct->GetChild(i)->GetGameObject());
    engine::GameObject* bars = engine::GameObject::Create("ProgressParent", ct);
    bars->SetLayer(GetGameObject()->GetLayer());
    UiTemplates::SetLocalPosition(bars->GetTransform(), {0.f, 0.f, 0.f});
    progressParent = bars->GetTransform();
    levelItemDic.clear();
    unlockAniList.clear();
    unlockPopList.clear();
    cloundLockId = LevelUnitManger::Instance()->LastUnlockedLevelId;
    UpdateLevelItem(0);
    OnRefreshCloundPos();
    UpdateScrollRectSize(true);
}

// Appends the main levels from startIndex up to the one under the cloud, each followed by its
// branches. A lock id of 0 means no cloud, and the whole chain is built. With a chain of ids 1, 2,
// 3, 4 and the lock at 3, rows 1 to 3 are made.
void LevelMainUIView::UpdateLevelItem(int startIndex) {
    LevelUnitManger* model = LevelUnitManger::Instance();
    cloundLockId = model->LastUnlockedLevelId;
    const auto& chain = model->MainLevelList();
    for (size_t i = static_cast<size_t>(std::max(0, startIndex)); i < chain.size(); ++i) {
        CreateLevelItemView(chain[i]);
        CreateBranchItem(chain[i]);
        // Tested after the row is made, because the cloud is placed relative to the row of the
        // locked level itself.
        if (cloundLockId != 0 && chain[i]->id() == cloundLockId) break;
    }
}

// Follows the branches depth first. Main levels among the following ids are skipped, as
// UpdateLevelItem makes those, and an id already in levelItemDic is not given a second row.
void LevelMainUIView::CreateBranchItem(LevelNode* levelNode) {
    LevelUnitManger* model = LevelUnitManger::Instance();
    for (int id : levelNode->postLevelIds) {
        LevelNode* post = model->GetLevelNode(id);
        if (!post || !post->IsBranch() || levelItemDic.count(id)) continue;
        CreateLevelItemView(post);
        CreateBranchItem(post);
    }
}

LevelItemView* LevelMainUIView::CreateLevelItemView(LevelNode* levelNode) {
    engine::ui::RectTransform* content = contentRect.Get();
    LevelItemView* item = content ? LevelItemView::Create(content->GetTransform()) : nullptr;
    if (!item) return nullptr;
    item->GetTransform()->SetLocalScale(engine::Vec3(1.f));
    // The map and the position callback are in place before SetData runs, so the item can already
    // use them there.
    item->map = this;
    item->OnGetPreLevelPos = [this](LevelItemView* v) { return GetPreLevelPos(v); };
    item->SetData(levelNode, progressParent.Get());
    levelItemDic[levelNode->id()] = item;
    // The two lists are ordered in opposite ways. If main 1, branch 7 and main 2 are created in
    // that order and all qualify, the animations run 2, 1, 7, while the offers come as 7, 1, 2.
    if (levelNode->state() == ELevelState::UnlockAni) {
        if (levelNode->IsBranch())
            unlockAniList.emplace_back(item);
        else
            unlockAniList.insert(unlockAniList.begin(), engine::Ref<LevelItemView>(item));
    }
    if (levelNode->IsShowUnlockPop()) {
        if (levelNode->IsBranch())
            unlockPopList.insert(unlockPopList.begin(), engine::Ref<LevelItemView>(item));
        else
            unlockPopList.emplace_back(item);
    }
    return item;
}

// Gives the position of the preceding level, moved sideways where a branch leaves the main line,
// and sets the bar type to match. A branch that follows another branch continues straight up. Each
// sideways step flips isLeft, so asking twice for the same branch gives opposite sides. With
// offsetX 400 and main levels at x 0, the first branch gets x 400 and the next one -400. Without a
// preceding row the answer is startPos and the bar type is left alone.
engine::Vec3 LevelMainUIView::GetPreLevelPos(LevelItemView* itemView) {
    LevelNode* node = itemView->Data();
    LevelItemView* pre = node ? Entry(node->preLevelId()) : nullptr;
    if (!pre) return startPos;
    const engine::Vec3 p = pre->GetTransform()->GetLocalPosition();
    if (!node->IsBranch() || (pre->Data() && pre->Data()->IsBranch())) {
        itemView->progressBarType = ELevelBarType::Vertical;
        return p;
    }
    itemView->progressBarType = isLeft ? ELevelBarType::Left : ELevelBarType::Right;
    const engine::Vec3 side = isLeft ? engine::Vec3(-offsetX, 0.f, 0.f) : engine::Vec3(offsetX, 0.f, 0.f);
    isLeft = !isLeft;
    return p + side;
}

// Reads cloundLockId at the time of the call, so once UpdateLevelItem has taken over a new lock,
// the same call moves the cloud to the new level.
void LevelMainUIView::OnRefreshCloundPos() {
    if (cloundLockId == 0) return;
    CreateCloundItem(Entry(cloundLockId));
}

// Makes the cloud on first use and afterwards only moves it. It sits 278 above its level, so a
// level at y 1000 puts it at 1278, and it goes last among the siblings because rows may have been
// added since.
void LevelMainUIView::CreateCloundItem(LevelItemView* target) {
    engine::ui::RectTransform* content = contentRect.Get();
    if (!target || !content) return;
    if (!cloundView.Get()) {
        cloundView = LevelCloundView::Create(content->GetTransform(), [this] { OnMainLevelUIMove(); });
        if (!cloundView.Get()) return;
    }
    LevelCloundView* cloud = cloundView.Get();
    cloud->map = this;
    cloud->OnSetCloundPos = [this] { OnRefreshCloundPos(); };
    UiTemplates::SetLocalPosition(cloud->GetTransform(),
                                  {0.f, target->GetTransform()->GetLocalPosition().y + 278.f, 0.f});
    cloud->GetTransform()->SetAsLastSibling();
}

// The content reaches 490 above the top row but is never shorter than the viewport: a top row at y
// 2000 gives 2490. With isSetPos the current level is also brought to the middle. At y 1500 in a
// viewport of 1920 the offset is 1500 - 960 = 540, applied as -540; levels in the lower half
// screen clamp to 0.
void LevelMainUIView::UpdateScrollRectSize(bool isSetPos) {
    engine::ui::RectTransform* content = contentRect.Get();
    if (!content) return;
    LevelUnitManger* model = LevelUnitManger::Instance();
    LevelItemView* top = cloundLockId != 0 ? Entry(cloundLockId) : nullptr;
    if (!top && !model->MainLevelList().empty()) top = Entry(model->MainLevelList().back()->id());
    // An entry missing from the map (a row taken out of the table) sizes by what is there.
    float y = top ? top->GetTransform()->GetLocalPosition().y : 0.f;
    if (!top)
        for (auto& [id, ref] : levelItemDic)
            if (LevelItemView* v = ref.Get()) y = std::max(y, v->GetTransform()->GetLocalPosition().y);
    const float viewport = ViewportHeight();
    const engine::Vec2 size = content->GetSizeDelta();
    content->SetSizeDelta({size.x, std::max(y + 490.f, viewport)});
    if (!isSetPos) return;
    float c = 0.f;
    if (model->curLevelId > 0)
        if (LevelItemView* cur = Entry(model->curLevelId))
            c = std::max(0.f, cur->GetTransform()->GetLocalPosition().y - viewport * 0.5f);
    content->SetAnchoredPosition({content->GetAnchoredPosition().x, -c});
}

// cloundLockId still names the old lock here, and UpdateLevelItem replaces it with the model's.
// Rows start one past the old lock, whose own row exists already. The model's lock must have moved
// by then: an unchanged id would not be met again, and rows would be made to the end of the chain.
void LevelMainUIView::UpdateNewLevelItems() {
    LevelUnitManger* model = LevelUnitManger::Instance();
    if (Entry(cloundLockId)) {
        const auto& chain = model->MainLevelList();
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i]->id() == cloundLockId) {
                UpdateLevelItem(static_cast<int>(i) + 1);
                break;
            }
    }
    if (LevelCloundView* cloud = cloundView.Get()) cloud->GetTransform()->SetAsLastSibling();
    UpdateScrollRectSize(false);
}

// The rows come first so that the content is tall enough to scroll into. The content then slides
// down by half a viewport plus 10: from -540 with a viewport of 1920 it ends at -1510.
void LevelMainUIView::OnMainLevelUIMove() {
    UpdateNewLevelItems();
    engine::ui::RectTransform* content = contentRect.Get();
    if (!content) return;
    const float p = content->GetAnchoredPosition().y;
    engine::ui::DOAnchorPosY(content, p - ViewportHeight() * 0.5f - 10.f, 1.f).SetEase(engine::Ease::InQuad);
}

// Collects the steps as callables first, so that each coroutine starts only when its turn comes:
// finished level, cloud, unlocks, then the offers. The blocker stays up throughout. Each step
// checks its reference again, as its object may be gone by then.
engine::Coroutine LevelMainUIView::PlayCompleteAni() {
    isPlayFinishAni = false;
    ShowBlocker(true);
    LevelUnitManger* model = LevelUnitManger::Instance();
    std::vector<std::function<engine::Coroutine()>> anis;
    if (model->CurCompleteID > 0) {
        if (LevelItemView* done = Entry(model->CurCompleteID)) {
            engine::Ref<LevelItemView> ref(done);
            anis.push_back([ref]() -> engine::Coroutine {
                if (LevelItemView* v = ref.Get()) co_await v->PlayAni();
            });
        }
        // Cleared even when the level has no row, so that the next opening does not play the same
        // completion again.
        model->CurCompleteID = 0;
    }
    if (model->LastUnlockedLevelId != model->cloundLockedLevelId && cloundView.Get()) {
        engine::Ref<LevelCloundView> cloud = cloundView;
        anis.push_back([cloud]() -> engine::Coroutine {
            if (LevelCloundView* c = cloud.Get()) co_await c->PlayAni();
        });
    }
    for (auto& ref : unlockAniList)
        anis.push_back([ref]() -> engine::Coroutine {
            if (LevelItemView* v = ref.Get()) co_await v->PlayAni();
        });
    // The closures must stay in anis until their coroutines end, because a coroutine lambda reads
    // its captures from the closure object and not from its own frame.
    for (auto& play : anis)
        co_await play();
    if (!unlockPopList.empty()) co_await ShowUnlockPop();
    co_await engine::WaitForEndOfFrame();
    ShowBlocker(false);
    isPlayFinishAni = true;
    Invoke("ShowTutorialHand", waitShowHandTime);
}

// Makes the offers one at a time until the player accepts one. Entries not reached stay in the
// list until ShowLevelItems clears it.
engine::Coroutine LevelMainUIView::ShowUnlockPop() {
    bool entered = false;
    while (!entered && !unlockPopList.empty()) {
        engine::Ref<LevelItemView> ref = unlockPopList.front();
        unlockPopList.erase(unlockPopList.begin());
        LevelItemView* item = ref.Get();
        if (!item || !item->Data()) continue;
        LevelTryItPop* pop =
            item->Data()->IsBranch() ? LevelTryItPop::CreateBranch() : LevelTryItPop::Create();
        if (!pop) continue;
        // -1 means no answer yet, 0 declined and 1 entered. The value is shared because the
        // popup's callback may outlive this loop.
        auto answer = std::make_shared<int>(-1);
        pop->ShowPop(item, [answer](bool isEnter) { *answer = isEnter ? 1 : 0; });
        engine::Ref<LevelTryItPop> popRef(pop);
        // A popup gone without an answer counts as declined.
        while (*answer < 0 && popRef.Get())
            co_await engine::NextFrame();
        entered = *answer == 1;
    }
    co_await engine::WaitForEndOfFrame();
}

void LevelMainUIView::Update() {
    if (!isPlayFinishAni || isShowTutorialHand || !engine::Input::GetMouseButtonDown(0)) return;
    // Every tap restarts the idle time until the hand has been shown once.
    CancelInvoke("ShowTutorialHand");
    if (!isShowedHand) Invoke("ShowTutorialHand", waitShowHandTime);
}

void LevelMainUIView::ShowTutorialHand() {
    isShowTutorialHand = true;
    LevelUnitManger* model = LevelUnitManger::Instance();
    LevelItemView* cur = Entry(model->curUnlockedId);
    // The hand points only at a level that is open and not yet completed.
    if (!cur || !cur->Data() || cur->Data()->state() != ELevelState::Unlocked) return;
    isShowedHand = true;
    handTutorialView = HandTutorialView::Create(cur->GetTransform());
    // A hide still pending from before would cut the 3 seconds of this hand short.
    CancelInvoke("HideTutorialHand");
    Invoke("HideTutorialHand", 3.f);
}

// Also called from OnDestroy, when there may be no hand; HideHand is static, so it is called only
// while this view's own hand exists.
void LevelMainUIView::HideTutorialHand() {
    isShowTutorialHand = false;
    if (handTutorialView.Get()) HandTutorialView::HideHand();
    handTutorialView = nullptr;
}

// CloseLevelScreen destroys this view's object, so nothing that needs the view may follow it.
void LevelMainUIView::OnClickHomeButton() {
    Raise(OnStopMusic);
    if (LevelSelectionManager* sel = LevelSelectionManager::inst) sel->CloseLevelScreen();
}

void LevelMainUIView::PlayParticalEffect() {
    isPlayEffect = true;
    if (engine::GameObject* fx = particalEffect.Get()) fx->SetActive(true);
    engine::Ref<LevelMainUIView> self(this);
    engine::Tweens::DelayedCall(1.f, [self] {
        LevelMainUIView* v = self.Get();
        if (!v) return;
        v->isPlayEffect = false;
        if (engine::GameObject* fx = v->particalEffect.Get()) fx->SetActive(false);
    }).SetTarget(this);
}

void LevelMainUIView::SetTouchEnable(bool isTouchEnable) {
    ShowBlocker(!isTouchEnable);
}

void LevelMainUIView::ShowBlocker(bool on, float hideAfter) {
    engine::GameObject* mask = maskObj.Get();
    if (!mask) return;
    mask->SetActive(on);
    if (on && hideAfter > 0.f) {
        engine::Ref<engine::GameObject> ref(mask);
        engine::Tweens::DelayedCall(hideAfter, [ref] {
            if (engine::GameObject* m = ref.Get()) m->SetActive(false);
        }).SetTarget(this);
    }
}

// The method names must match the strings given to Invoke and CancelInvoke.
ENGINE_TYPE(LevelMainUIView, "Game.LevelMainUIView", engine::Component) {
    t.Field("startPos", &LevelMainUIView::startPos);
    t.Field("contentRect", &LevelMainUIView::contentRect);
    t.Field("scrollRect", &LevelMainUIView::scrollRect);
    t.Field("maskObj", &LevelMainUIView::maskObj);
    t.Field("homeButton", &LevelMainUIView::homeButton);
    t.Field("particalEffect", &LevelMainUIView::particalEffect);
    t.Field("offsetX", &LevelMainUIView::offsetX);
    t.Field("waitShowHandTime", &LevelMainUIView::waitShowHandTime);
    t.Method("ShowTutorialHand", &LevelMainUIView::ShowTutorialHand);
    t.Method("HideTutorialHand", &LevelMainUIView::HideTutorialHand);
}
