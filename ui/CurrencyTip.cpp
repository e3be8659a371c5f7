/*
 * Builds a toast from a template, fills in one of its two messages and destroys it after two
 * seconds or at a later press. Create hands over to ShowTip, which starts the timer, and Update
 * watches for the press.
 */
#include "ui/CurrencyTip.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/io/Format.h"
#include "engine/ui/Text.h"
#include "ui/UiTemplates.h"

CurrencyTip* CurrencyTip::Create(Currency currency, CurrencyTipType tipType, int num) {
    CurrencyTip* tip = UiTemplates::CreateWith<CurrencyTip>("NotEnoughCurrencyTip");
    if (tip) tip->ShowTip(currency, tipType, num);
    return tip;
}

void CurrencyTip::ShowTip(Currency currency, CurrencyTipType tipType, int num) {
    if (engine::GameObject* o = notEnoughTipObj.Get())
        o->SetActive(tipType == CurrencyTipType::NotEnoughCurrency);
    if (engine::GameObject* o = costedTipObj.Get()) o->SetActive(tipType == CurrencyTipType::CostedCurrency);
    std::string name = CurrencyName(currency);
    // toupper is undefined for negative values, hence the unsigned char. A name of Coin ends as
    // "NOT ENOUGH COINS!", or "-50 COINS" for 50 spent.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tipType == CurrencyTipType::NotEnoughCurrency) {
        if (engine::ui::Text* t = tipText.Get()) t->SetText(engine::Format::CSharp("NOT ENOUGH {0}S!", name));
    } else if (engine::ui::Text* t = costText.Get()) {
        t->SetText(engine::Format::CSharp("-{0} {1}S", num, name));
    }
    // Showing the same toast again restarts the two seconds instead of keeping the older, shorter
    // timer.
    CancelInvoke("HideTip");
    Invoke("HideTip", 2.f);
    // The press that made the toast does not close it.
    shownThisFrame_ = true;
}

void CurrencyTip::HideTip() {
    engine::Destroy(GetGameObject());
}

void CurrencyTip::Update() {
    if (!shownThisFrame_ && engine::Input::GetMouseButtonDown(0)) {
        CancelInvoke("HideTip");
        HideTip();
    }
    // Cleared after the check, so the first Update ignores a press and later ones accept it.
    shownThisFrame_ = false;
}

ENGINE_TYPE(CurrencyTip, "Game.CurrencyTip", engine::Component) {
    t.Field("tipText", &CurrencyTip::tipText);
    t.Field("costText", &CurrencyTip::costText);
    t.Field("notEnoughTipObj", &CurrencyTip::notEnoughTipObj);
    t.Field("costedTipObj", &CurrencyTip::costedTipObj);
    // The string must match the one given to Invoke and CancelInvoke.
    t.Method("HideTip", &CurrencyTip::HideTip);
}
