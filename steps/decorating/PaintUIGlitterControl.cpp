/*
 * Switches a paint panel between its normal and glitter strips and lays the panel out for the
 * active UI variant. ShowGlitterControlLogic attaches the toggle handlers and sets the opening
 * state, after which taps pass through those handlers to ShowTab, which updates the controls and
 * notifies OnToggleSwitch. While m_needPlayRv is set, a glitter tap leads to a rewarded advert,
 * and the tab opens only from its reward callback.
 */
#include "steps/decorating/PaintUIGlitterControl.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/items/ItemsFiller.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/RedesignUIDataManager.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// Drives the check graphic through its object's active state, separately from the toggle's own
// value, so callers have to set both.
void ShowCheck(engine::ui::Toggle* t, bool on) {
    if (t && t->GetGraphic()) t->GetGraphic()->GetGameObject()->SetActive(on);
}
}  // namespace

void PaintUIGlitterControl::Start() {
    // The requirement is held in this component only, so a newly started panel asks for the video
    // again.
    m_needPlayRv = true;
    Show(m_rvButton, true);
    UIABTestInit();
}

void PaintUIGlitterControl::Init() {
    Show(m_glitterScrollRect, true);
    // Both strips stay active until ShowGlitterControlLogic or ShowTab picks one.
    Show(m_normalScrollRect, true);
}

void PaintUIGlitterControl::ShowGlitterControlLogic() {
    engine::ui::Toggle* normal = m_normalMode.Get();
    engine::ui::Toggle* glitter = m_glitterMode.Get();
    // This method may run more than once. Without the flag each run would add the handlers again
    // and one tap would be handled several times.
    if (!listening_) {
        if (normal) normal->onValueChanged.Add(this, &PaintUIGlitterControl::OnNormalValueChange);
        if (glitter) glitter->onValueChanged.Add(this, &PaintUIGlitterControl::OnGlitterValueChange);
        listening_ = true;
    }
    Show(m_toggleGroup, Glitter_Spray_Open);
    Show(m_glitterScrollRect, false);
    Show(m_normalScrollRect, true);
    if (normal) {
        // Unlike the silent setter used for the glitter toggle, this call can notify
        // OnNormalValueChange, which is already attached by now.
        normal->SetIsOn(true);
        normal->SetEnabled(false);
    }
    ShowCheck(normal, true);
    ShowCheck(glitter, false);
    // Must stay silent: OnGlitterValueChange ignores its argument, so even a change to off would
    // be treated as a request for the glitter tab.
    if (glitter) glitter->SetIsOnWithoutNotify(false);
}

void PaintUIGlitterControl::ShowTab(bool glitterTab) {
    engine::ui::Toggle* normal = m_normalMode.Get();
    engine::ui::Toggle* glitter = m_glitterMode.Get();
    Show(m_normalScrollRect, !glitterTab);
    Show(m_glitterScrollRect, glitterTab);
    // Silent setters keep this method from re-entering the handlers that call it.
    if (normal) normal->SetIsOnWithoutNotify(!glitterTab);
    if (glitter) glitter->SetIsOnWithoutNotify(glitterTab);
    ShowCheck(normal, !glitterTab);
    ShowCheck(glitter, glitterTab);
    // The tab in use cannot be tapped again.
    if (normal) normal->SetEnabled(glitterTab);
    if (glitter) glitter->SetEnabled(!glitterTab);
    // Called last, so the listener finds strips, toggles and check marks already in their new
    // state.
    if (OnToggleSwitch) OnToggleSwitch(glitterTab ? EToggleType::Glitter : EToggleType::Normal);
}

void PaintUIGlitterControl::OnNormalValueChange(bool value) {
    // Turning the normal toggle off also raises this event; only turning it on selects the tab.
    if (!value) return;
    if (AdHandler* ads = AdHandler::Instance()) ads->InterstitialOpportunity("glitterTabSwitch");
    ShowTab(false);
}

void PaintUIGlitterControl::OnGlitterValueChange(bool) {
    AdHandler* ads = AdHandler::Instance();
    // Every path in this branch returns without changing tabs here. With no advert service the
    // glitter strip stays closed.
    if (m_needPlayRv) {
        if (!ads) {
            engine::Log::Error("glitter tab: no advert service");
            return;
        }
        // The panel may be destroyed while the video plays, so the reward callback holds a Ref and
        // tests it instead of capturing this.
        engine::Ref<PaintUIGlitterControl> self(this);
        ads->PlayRewardedAd(
            "glitterTabRV",
            [self] {
                if (!self) return;
                self->HandleGlitterChange(true);
                Show(self->m_rvButton, false);
                self->m_needPlayRv = false;
            },
            [](const std::string* reason) {
                // The reason may be null. m_needPlayRv stays set after a failure, so the next
                // glitter tap requests the video again.
                engine::Log::Error("glitter tab video failed: " + (reason ? *reason : std::string()));
            });
        return;
    }
    if (ads) ads->InterstitialOpportunity("glitterTabSwitch");
    HandleGlitterChange(true);
}

void PaintUIGlitterControl::HandleGlitterChange(bool value) {
    if (value) ShowTab(true);
}

void PaintUIGlitterControl::ShowSelectorBG(int index) {
    // Shows at most one background. An index with no entry in the list hides them all.
    for (size_t i = 0; i < SelectorBGList.size(); ++i)
        if (engine::ui::Image* img = SelectorBGList[i].Get())
            img->GetGameObject()->SetActive(static_cast<int>(i) == index);
}

void PaintUIGlitterControl::UIABTestInit() {
    const auto templates = [&](int set) {
        ItemsFiller* f = itemFiller.Get();
        if (!f) return;
        // An empty alternative list leaves the current prefabs in place, so a variant without its
        // own items still has something to show.
        if (set == 1 && !f->itemPrefabs1.empty()) f->itemPrefabs = f->itemPrefabs1;
        if (set == 2 && !f->itemPrefabs2.empty()) f->itemPrefabs = f->itemPrefabs2;
        if (set == 3 && !f->itemPrefabs3.empty()) f->itemPrefabs = f->itemPrefabs3;
    };
    const auto hider = [&](bool on) {
        if (engine::ui::Image* b = BottomHider.Get()) b->GetGameObject()->SetActive(on);
    };
    const auto mask = [&](bool on) {
        if (engine::ui::RectMask2D* m = Mask2D.Get()) m->SetEnabled(on);
    };
    engine::ui::RectTransform* area = scrollRect.Get();
    // The variants are tested in order and the first match wins, even if a later test would also
    // hold.
    if (RedesignUIDataManager::IsTieDyeUI()) {
        hider(false), mask(true), ShowSelectorBG(1), templates(1);
        if (area) area->SetAnchoredPosition(engine::Vec2(0.f, 296.5f));
    } else if (RedesignUIDataManager::IsDIYJoystickUI()) {
        hider(false), mask(false), ShowSelectorBG(2), templates(2);
    } else if (RedesignUIDataManager::IsAcrylicUI()) {
        hider(false), mask(false), ShowSelectorBG(3), templates(3);
        // Lowercasing makes the match ignore case, so "PaintPanel" matches "paint". A name that
        // contains both words takes the paint layout, since that is tested first.
        const std::string name = engine::ToLowerAscii(GetGameObject()->GetName());
        if (name.find("paint") != std::string::npos) {
            if (area) area->SetAnchoredPosition(engine::Vec2(0.f, 296.5f));
        } else if (name.find("gift") != std::string::npos) {
            if (ItemsFiller* f = itemFiller.Get())
                if (auto* layout = f->GetComponent<engine::ui::HorizontalLayoutGroup>())
                    layout->spacing = 50.f;
            if (area) area->SetAnchoredPosition(engine::Vec2(0.f, 326.5f));
        } else {
            engine::Log::Error("error +++++++++++++" + GetGameObject()->GetName());
            // Leaves before the height is set; the background, mask and prefabs of this variant
            // have already been applied.
            return;
        }
        if (area) area->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, 380.f);
    } else {
        // The default layout keeps the filler's own prefabs and leaves the scroll area's position
        // and size alone.
        hider(true), mask(false), ShowSelectorBG(0);
    }
}

ENGINE_TYPE(PaintUIGlitterControl, "PaintUIGlitterControl", engine::Component) {
    t.Field("m_toggleGroup", &PaintUIGlitterControl::m_toggleGroup);
    t.Field("m_normalMode", &PaintUIGlitterControl::m_normalMode);
    t.Field("m_glitterMode", &PaintUIGlitterControl::m_glitterMode);
    t.Field("m_glitterScrollRect", &PaintUIGlitterControl::m_glitterScrollRect);
    t.Field("m_normalScrollRect", &PaintUIGlitterControl::m_normalScrollRect);
    t.Field("m_rvButton", &PaintUIGlitterControl::m_rvButton);
    t.Field("BottomHider", &PaintUIGlitterControl::BottomHider);
    t.Field("Mask2D", &PaintUIGlitterControl::Mask2D);
    t.Field("SelectorBGList", &PaintUIGlitterControl::SelectorBGList);
    t.Field("itemFiller", &PaintUIGlitterControl::itemFiller);
    t.Field("scrollRect", &PaintUIGlitterControl::scrollRect);
}
