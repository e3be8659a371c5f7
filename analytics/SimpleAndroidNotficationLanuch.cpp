#include "analytics/SimpleAndroidNotficationLanuch.h"

#include "analytics/SimpleAndroidNotifications.h"
#include "engine/core/Reflection.h"
#include "platform/notifications/LocalNotifications.h"
#include "services/startup/switches/NotficationABTest.h"

void SimpleAndroidNotficationLanuch::Start() {
    if (NotficationABTest::useNotfication()) {
        SimpleAndroidNotifications::Create();
        return;
    }
    // With every schedule off no scheduler runs, but reminders a former run scheduled (under a switch
    // since turned off) would otherwise keep firing for good.
    engine::LocalNotifications& service = engine::LocalNotifications::Instance();
    if (!service.Scheduled().empty()) service.CancelAllNotifications();
}

ENGINE_TYPE(SimpleAndroidNotficationLanuch, "SimpleAndroidNotficationLanuch", engine::Component) {}
