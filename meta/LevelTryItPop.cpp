/*
 * Offers a just unlocked level and reports the answer to whoever opened the popup. ShowPop fills
 * in the picture and texts from the item's node and keeps the callback. The try button pays or
 * watches through the item, while the other button and the back button decline. Both ways end in
 * ClosePop, which passes isEnterSuccess to the callback and destroys the popup. For main levels,
 * events on LevelMainUIView mark the showing, the acceptance and the refusal.
 */
#include "meta/LevelTryItPop.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/text/GLDManager.h"
#include "meta/LevelItemView.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelUnitManger.h"
#include "meta/OstrelButton.h"
#include "services/wallet/CurrencyCounter.h"
#include "ui/AndroidBackButton.h"
#include "ui/UiTemplates.h"

LevelTryItPop* LevelTryItPop::Create() {
    return UiTemplates::CreateWith<LevelTryItPop>("LevelTryItPop");
}

LevelTryItPop* LevelTryItPop::CreateBranch() {
    return UiTemplates::CreateWith<LevelTryItPop>("LevelTryItPop_Branch");
}

void LevelTryItPop::Start() {
    // The handlers capture a bare this, which is why OnDestroy has to take them off the buttons
    // and remove the back-button closer.
    if (OstrelButton* b = tryItButton.Get()) b->OnButtonClick = [this] { OnClickTryItBtn(); };
    if (OstrelButton* b = noNeedButton.Get()) b->OnButtonClick = [this] { OnClickNoNeedBtn(); };
    Game::AndroidBackButton::AddCloser(this, [this] {
        OnClickNoNeedBtn();
        return true;
    });
}

void LevelTryItPop::OnDestroy() {
    Game::AndroidBackButton::RemoveCloser(this);
    if (OstrelButton* b = tryItButton.Get()) b->OnButtonClick = nullptr;
    if (OstrelButton* b = noNeedButton.Get()) b->OnButtonClick = nullptr;
}

void LevelTryItPop::ShowPop(LevelItemView* item, std::function<void(bool)> OnEnterAction) {
    LevelMainUIView::Raise(LevelMainUIView::OnShowUnlockEffect);
    isEnterSuccess = false;
    levelItemView = item;
    LevelNode* node = item ? item->Data() : nullptr;
    if (!node) return;
    LevelUnitManger* model = LevelUnitManger::Instance();
    const std::string& method = node->config.playingMethod;
    std::string picture;
    // A branch level is pictured by its own name and shows a price; a main level is presented by
    // its playing method and raises the popup event instead.
    if (node->IsBranch()) {
        picture = "LevelSelectionScreen/photo/" + node->config.name;
        SetInfo(item);
        if (engine::ui::Text* t = titleTxt.Get()) t->SetText("NEW LEVEL!");
    } else {
        if (LevelMainUIView* m = item->map.Get()) m->PlayParticalEffect();
        LevelMainUIView::Raise(LevelMainUIView::ProcessesPopup, method, model->curUnlockedId);
        picture = "PlayingMethod/" + method;
        GLDManager* gld = GLDManager::Instance();
        // Without the text manager the title falls back to the raw method key.
        if (engine::ui::Text* t = titleTxt.Get())
            t->SetText((gld ? gld->GetMethodDes(method) : method) + "\n UNLOCKED");
    }
    // If no texture is found, the picture already on the template stays.
    if (engine::ui::RawImage* i = levelIcon.Get())
        if (engine::Texture2D* pic = engine::Resources::Load<engine::Texture2D>(picture)) i->SetTexture(pic);
    // The offer is now used up. SetCompleteLevel in LevelUnitManger raises this flag when it
    // unlocks the level.
    node->_isShowUnlockPop = false;
    EnterLevelCallBack = std::move(OnEnterAction);
}

// Exactly one price block is shown. A Coin lock with unlockValue 300 turns cost_root on, rv_root
// off and writes "300"; every other lock type shows the video block.
void LevelTryItPop::SetInfo(LevelItemView* item) {
    LevelNode* node = item ? item->Data() : nullptr;
    const bool coin = node && node->config.lockConfig() == LockType::Coin;
    if (engine::GameObject* o = cost_root.Get()) o->SetActive(coin);
    if (engine::GameObject* o = rv_root.Get()) o->SetActive(!coin);
    if (engine::ui::Text* t = cost_text.Get())
        t->SetText(std::to_string(node ? node->config.unlockValue : 0));
    if (engine::ui::Text* t = allCurrencyTxt.Get())
        t->SetText(CurrencyCounter::ConvertValueToString(true, CurrencyCounter::GetCurrency(Currency::Coin)));
}

// Leaves isEnterSuccess as it is, so a plain refusal reports the false set by ShowPop.
void LevelTryItPop::OnClickNoNeedBtn() {
    LevelItemView* item = levelItemView.Get();
    LevelNode* node = item ? item->Data() : nullptr;
    if (node && !node->IsBranch())
        LevelMainUIView::Raise(LevelMainUIView::ProcessesBreakOff, node->config.playingMethod,
                               LevelUnitManger::Instance()->curUnlockedId);
    ClosePop();
}

void LevelTryItPop::OnClickTryItBtn() {
    LevelItemView* item = levelItemView.Get();
    if (!item || !item->Data()) return;
    if (!item->Data()->IsBranch())
        LevelMainUIView::Raise(LevelMainUIView::ProcessesKeepOn, item->Data()->config.playingMethod,
                               LevelUnitManger::Instance()->curUnlockedId);
    engine::Ref<LevelTryItPop> self(this);
    // The popup stays up until the item answers, and closes on failure as well as success. The
    // player may decline in the meantime, so the Ref is checked before the popup is touched.
    item->EnterLevelCostOrRV([self](bool ok) {
        if (LevelTryItPop* p = self.Get()) {
            p->isEnterSuccess = ok;
            p->ClosePop();
        }
    });
}

void LevelTryItPop::ClosePop() {
    // A refusal during a pending payment closes the popup first; the late answer can then arrive
    // before the object is gone, and must not close it a second time.
    if (closed_) return;
    closed_ = true;
    if (EnterLevelCallBack) {
        // Moved out and cleared before the call, so the member no longer holds the callback while
        // it runs. The explicit null is needed because a moved-from std::function has no
        // guaranteed state.
        auto cb = std::move(EnterLevelCallBack);
        EnterLevelCallBack = nullptr;
        cb(isEnterSuccess);
    }
    engine::Destroy(GetGameObject());
}

// levelItemView and the callback are left out, as ShowPop supplies them at run time.
ENGINE_TYPE(LevelTryItPop, "Game.LevelTryItPop", engine::Component) {
    t.Field("levelIcon", &LevelTryItPop::levelIcon);
    t.Field("tryItButton", &LevelTryItPop::tryItButton);
    t.Field("noNeedButton", &LevelTryItPop::noNeedButton);
    t.Field("titleTxt", &LevelTryItPop::titleTxt);
    t.Field("descTxt", &LevelTryItPop::descTxt);
    t.Field("rv_root", &LevelTryItPop::rv_root);
    t.Field("cost_root", &LevelTryItPop::cost_root);
    t.Field("cost_text", &LevelTryItPop::cost_text);
    t.Field("allCurrencyTxt", &LevelTryItPop::allCurrencyTxt);
}
