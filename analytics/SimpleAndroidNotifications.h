#pragma once
// The reminder scheduler: lives across scene loads and, at start and every time the game comes back to
// the front, cancels every reminder of the game and schedules the chosen set again, so the reminders
// always count from the player's last visit.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/notifications/LocalNotifications.h"

class SimpleAndroidNotifications : public engine::Component {
public:
    enum class NotificationGroup { Set_01 = 0, Set_02 = 1, Set_03 = 2 };
    struct NotificationContent {
        std::string Title;
        std::string Body;
        NotificationGroup Set = NotificationGroup::Set_01;
    };

    static constexpr const char* kChannelId = "game_channel0";
    static constexpr const char* kObjectName = "AndroidNotifications";
    static constexpr const char* kIcon = "icon_1";

    static inline engine::Ref<SimpleAndroidNotifications> Notifications;
    // True from the permission question until its answer: the focus the question gives back is no return.
    static inline bool permissionQuestionOpen = false;

    static SimpleAndroidNotifications* Create();
    static std::vector<NotificationContent> GetNotificationContent(NotificationGroup set);
    static engine::NotificationChannel Channel();

    void Start() override;
    void OnApplicationFocus(bool focused) override;

    void RegisteredAllNotifications();
    void PermissionNotificationsEnabled();

    void Set_01_Group(const std::vector<NotificationContent>& list);
    void Set_02_Group(const std::vector<NotificationContent>& list);
    void Set_03_Group(const std::vector<NotificationContent>& list);
    void Set_01_Group_Spacious(const std::vector<NotificationContent>& list);
    void Set_02_Group_Spacious(const std::vector<NotificationContent>& list);
    void Set_03_Group_Spacious(const std::vector<NotificationContent>& list);
    void Set_01_only1(const std::vector<NotificationContent>& list);
    void Set_02_only1(const std::vector<NotificationContent>& list);
    void Set_03_only1(const std::vector<NotificationContent>& list);

    // A one-shot copy, and a repeating one with its interval in days.
    int SetAndroidNotification(const std::string& title, const std::string& body,
                               const std::string& smallIcon, const std::string& largeIcon,
                               const engine::LocalDateTime& fireTime);
    int SetAndroidNotification(const std::string& title, const std::string& body,
                               const std::string& smallIcon, const std::string& largeIcon,
                               const engine::LocalDateTime& fireTime, int repeatDays);

private:
    // How one set routine copies its messages: days from today, -1 for no one-shot copy.
    struct Plan {
        int oneShotDay = -1;
        bool skipPastOneShot = false;
        int repeatFromDay = 0;
        int intervalDays = 0;
        bool firstMessageOnly = false;
        bool trace = false;
    };
    void ScheduleSet(const std::vector<NotificationContent>& list, const Plan& plan);
    void Trace(const NotificationContent& m, const engine::LocalDateTime& at, int intervalDays) const;
};
