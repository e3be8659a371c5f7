/*
 * Shows the invitation to a revenge level and passes the player's answer back through OnClose.
 * Awake binds the buttons and picks the request from the saved revenge index. The free button
 * starts the level directly, while the video button plays an advert whose success handler takes
 * the same free path. Starting and skipping both end in Finish, which answers and destroys the
 * popup.
 */
#include "meta/RevengePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/MetaPopup.h"
#include "meta/RevengeManager.h"
#include "meta/TapFeedback.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/ABTest2_7_0.h"

RevengePopUp* RevengePopUp::Creat() {
    engine::GameObject* go = MetaPopup::Open("RevengePopUp", nullptr);
    if (!go) return nullptr;
    go->GetTransform()->SetSiblingIndex(6);
    return go->GetComponent<RevengePopUp>();
}

bool RevengePopUp::IsDue() {
    const Game::GameManager* gm = Game::GameManager::inst;
    // Days 2, 4 and 6 qualify; day 1 and the odd days do not.
    return ABTest2_7_0::IsRevenge() && gm && gm->GetDay() > 1 && gm->GetDay() % 2 == 0;
}

std::string RevengePopUp::Request(int index) const {
    if (revengeText.empty()) return {};
    const int n = static_cast<int>(revengeText.size());
    // Wraps in both directions: with six texts, index 7 gives 1 and -1 gives (-1 + 6) % 6 = 5. A
    // plain remainder would stay negative and turn into a huge size_t.
    return revengeText[static_cast<size_t>(((index % n) + n) % n)];
}

void RevengePopUp::Awake() {
    auto show = [](engine::ui::Button* b, bool on) {
        if (b) b->GetGameObject()->SetActive(on);
    };
    show(skipButton.Get(), false);
    TapFeedback::Bind(free.Get(), this, [this] { Start(false); });
    TapFeedback::Bind(Rv.Get(), this, [this] { Start(true); });
    TapFeedback::Bind(skipButton.Get(), this, [this] { Finish(false); });
    if (engine::ui::Text* t = speakText.Get()) t->SetText(Request(RevengeManager::revengeIndex()));
    if (ABTest2_7_0::IsRevengeRv()) {
        show(Rv.Get(), true);
        show(free.Get(), false);
        Invoke("ShowSkipBtn", 4.f);
    } else if (ABTest2_7_0::IsRevengeFree()) {
        show(Rv.Get(), false);
        show(free.Get(), true);
    }
}

void RevengePopUp::OnDestroy() {
    OnClose = nullptr;
}

void RevengePopUp::ShowSkipBtn() {
    if (skipButton.Get()) skipButton->GetGameObject()->SetActive(true);
}

void RevengePopUp::Start(bool viaVideo) {
    if (!viaVideo) {
        if (RevengeManager* rm = RevengeManager::Find()) rm->StartRevenge();
        Finish(true);
        return;
    }
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    // The advert can outlast the popup, so the success handler holds a Ref and does nothing once
    // the popup is gone. A failure is only logged, which leaves the popup open for another try.
    ads->PlayRewardedAd(
        "revengeLevelStartRV",
        [self = engine::Ref<RevengePopUp>(this)] {
            if (auto* p = self.Get()) p->Start(false);
        },
        [](const std::string* why) {
            engine::Log::Error("Revenge video failed: {}", why ? *why : std::string("no reason"));
        });
}

void RevengePopUp::Finish(bool started) {
    // The callback is taken out and the member cleared before the call, so a callback that leads
    // back here finds nothing to answer twice.
    if (auto done = std::move(OnClose)) {
        OnClose = nullptr;
        done(started);
    }
    engine::Destroy(GetGameObject());
}

ENGINE_TYPE(RevengePopUp, "RevengePopUp", engine::Component) {
    t.Field("Rv", &RevengePopUp::Rv);
    t.Field("free", &RevengePopUp::free);
    t.Field("skipButton", &RevengePopUp::skipButton);
    t.Field("speakText", &RevengePopUp::speakText);
    t.Field("revengeText", &RevengePopUp::revengeText);
    t.Method("ShowSkipBtn", &RevengePopUp::ShowSkipBtn);
}
