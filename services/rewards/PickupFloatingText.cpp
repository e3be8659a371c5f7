/*
 * Listens to one counter from Start on and shows each non-zero amount at the position the event
 * gives. The text is looked up by the formatting key at each event, and the amount is filled in.
 */
#include "services/rewards/PickupFloatingText.h"

#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/text/TextManager.h"
#include "services/wallet/CurrencyCounter.h"

void PickupFloatingText::Start() {
    CurrencyCounter* counter = currencyCounter.Get();
    if (!counter) return;
    counter->OnPickedUp.Add(this, [this](engine::Vec3 where, int amount) {
        // Fetched at each event, so the floating text object may appear after Start.
        FloatingText* ft = FloatingText::instance.Get();
        if (amount == 0 || !ft) return;
        ft->InitializeScriptableText(
            floatingTextIndex, where,
            engine::Format::CSharp(Brae::Txt::TextManager::T(formatting, "global"), amount));
    });
}

ENGINE_TYPE(PickupFloatingText, "PickupFloatingText", engine::Component) {
    t.Field("currencyCounter", &PickupFloatingText::currencyCounter);
    t.Field("floatingTextIndex", &PickupFloatingText::floatingTextIndex);
    t.Field("formatting", &PickupFloatingText::formatting);
}
