/*
 * Takes a level icon through three stages shown by two overlay objects: while unLock is up a tap
 * does nothing, while rv is up a tap plays a rewarded video, and with both down it enters the
 * level. UpdateState derives the overlays from the completion record, and OnClick reads the stage
 * back from their active flags, so a tap acts on the record as it stood at the last UpdateState.
 */
#include "meta/VipLevelIconItem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "meta/LevelSelectionManager.h"
#include "services/ads/AdHandler.h"

namespace {
bool Contains(const std::vector<int>& v, int i) {
    return std::find(v.begin(), v.end(), i) != v.end();
}
bool Shown(const engine::Ref<engine::GameObject>& g) {
    return g.Get() && g->IsActiveSelf();
}
}  // namespace

void VipLevelIconItem::UpdateState() {
    LevelIconItem::UpdateState();
    const LevelSelectionManager* sel = LevelSelectionManager::inst;
    const LevelCompleteData* d = sel ? &sel->levelCompleteData : nullptr;
    // With no manager there is no record, so both overlays show and the icon stays locked.
    if (engine::GameObject* u = unLock.Get()) u->SetActive(!d || !Contains(d->unLockVip, myIndex));
    if (engine::GameObject* r = rv.Get()) r->SetActive(!d || !Contains(d->vipRvComplete, myIndex));
}

void VipLevelIconItem::OnClick() {
    if (Shown(unLock) || videoPending_) return;
    if (!Shown(rv)) {
        Enter();
        return;
    }
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("VIP level: no advert door");
        return;
    }
    videoPending_ = true;
    // The callbacks keep a Ref, since the icon may be destroyed before the video answers.
    engine::Ref<VipLevelIconItem> self(this);
    ads->PlayRewardedAd(
        "vip",
        [self] {
            VipLevelIconItem* v = self.Get();
            if (!v) return;
            v->videoPending_ = false;
            v->Enter();
            if (LevelSelectionManager* sel = LevelSelectionManager::inst) sel->AddVipRvComplete(v->myIndex);
        },
        [self](const std::string* reason) {
            engine::Log::Error("VIP level video failed: {}", reason ? *reason : "");
            if (VipLevelIconItem* v = self.Get()) v->videoPending_ = false;
        });
}

ENGINE_TYPE(VipLevelIconItem, "VipLevelIconItem", LevelIconItem) {
    t.Field("unLock", &VipLevelIconItem::unLock);
    t.Field("rv", &VipLevelIconItem::rv);
}
