/*
 * Turns a tap on the object's Button into an interstitial request to the current ad handler;
 * without a handler the tap is ignored. Also registers RVLocation with the engine.
 */
#include "services/ads/InterstitialButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "services/ads/AdHandler.h"
#include "services/ads/RVLocation.h"

void InterstitialButton::Awake() {
    if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.Add(this, &InterstitialButton::OnTap);
}

void InterstitialButton::OnTap() {
    // With an empty opportunityName, an object named "Shop" requests the opportunity "Shop".
    if (AdHandler* h = AdHandler::Instance())
        h->InterstitialOpportunity(opportunityName.empty() ? GetGameObject()->GetName() : opportunityName);
}

ENGINE_TYPE(InterstitialButton, "InterstitialButton", engine::Component) {
    t.Field("opportunityName", &InterstitialButton::opportunityName);
    t.Method("OnTap", &InterstitialButton::OnTap);
}
ENGINE_TYPE(RVLocation, "RVLocation", engine::Component) {
    t.Field("location", &RVLocation::location);
}
