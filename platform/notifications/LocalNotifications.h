#pragma once
// Stand-in for the device's local-notification service: channels, one-shot and repeating notifications at
// local wall-clock times, cancel-all and the runtime permission. The schedule is kept in
// "notifications.json" in the data folder so that it survives runs (as the device's service does) and can
// be inspected.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/notifications/LocalTime.h"

namespace engine {

enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    std::string group;
    bool showsBadge = true;
    bool bypassesDoNotDisturb = false;
    bool lights = false;
    bool vibration = false;
    int lockScreenVisibility = 0;
};

// Days and weeks repeat on the wall clock (12:30 stays 12:30 across a daylight-saving change); seconds are a
// fixed span of real time.
enum class RepeatUnit { Days, Weeks, Seconds };

struct RepeatInterval {
    RepeatUnit unit = RepeatUnit::Days;
    int64_t count = 1;

    static RepeatInterval Daily() { return {RepeatUnit::Days, 1}; }
    static RepeatInterval Weekly() { return {RepeatUnit::Weeks, 1}; }
    static RepeatInterval EveryDays(int64_t n) { return {RepeatUnit::Days, n}; }
    static RepeatInterval EverySeconds(int64_t s) { return {RepeatUnit::Seconds, s}; }
    bool operator==(const RepeatInterval&) const = default;
};

struct NotificationContent {
    std::string title;
    std::string body;
    std::string smallIcon;
    std::string largeIcon;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    NotificationContent content;
    LocalDateTime fireTime;                // first fire, local wall clock
    std::optional<RepeatInterval> repeat;  // none: one-shot
    int64_t occurrence = 0;                // fires delivered so far
};

struct LocalNotificationsOptions {
    std::string filePath;             // empty: the data folder's "notifications.json"
    std::function<int64_t()> utcNow;  // UTC seconds; empty: the system clock
    bool permissionGranted = false;   // the answer the (scripted) user gives to a request
    bool permissionInitiallyGranted = false;
};

class LocalNotifications {
public:
    static constexpr const char* kPostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* kFileName = "notifications.json";

    // The current world's service, reading the world's UTC clock and delivering due notifications about
    // once a second of real time.
    static LocalNotifications& Instance();
    static LocalNotifications& ResetInstance(LocalNotificationsOptions options = {});

    explicit LocalNotifications(LocalNotificationsOptions options = {});

    void RegisterChannel(const NotificationChannel& channel);
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const NotificationChannel* FindChannel(const std::string& id) const;

    // Returns the new notification's id, or -1 when the channel is not registered.
    int SendNotification(const NotificationContent& content, const std::string& channelId,
                         const LocalDateTime& fireTime);
    int SendRepeatingNotification(const NotificationContent& content, const std::string& channelId,
                                  const LocalDateTime& firstFireTime, RepeatInterval interval);
    bool Cancel(int id);
    void CancelAllNotifications();
    int CancelAllCount() const { return cancelAllCount_; }

    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    const ScheduledNotification* Find(int id) const;

    // UTC second of the notification's n-th fire (0 = the first), on the wall clock for day repeats.
    static int64_t FireTimeUtc(const ScheduledNotification& n, int64_t occurrence);
    // Next fire at or after `fromUtc`, or none for a one-shot already past.
    static std::optional<int64_t> NextFireUtc(const ScheduledNotification& n, int64_t fromUtc);
    // The number of that fire (0 = the first).
    static std::optional<int64_t> NextOccurrence(const ScheduledNotification& n, int64_t fromUtc);

    // Delivers every notification whose fire time has come (one-shots are then dropped).
    void Update();

    // The runtime permission.
    bool HasPermission(const std::string& permission) const;
    void RequestPermission(const std::string& permission, std::function<void(bool granted)> onResult = {});
    bool WasPermissionRequested() const { return permissionRequested_; }
    void SetScriptedPermissionAnswer(bool granted) { options_.permissionGranted = granted; }

    Event<const ScheduledNotification&> OnDelivered;

    const std::string& FilePath() const { return path_; }
    int64_t NowUtc() const;
    // Now on the local wall clock (the TZ database's zone).
    LocalDateTime LocalNow() const { return UtcToLocal(NowUtc()); }

private:
    int Add(ScheduledNotification n);
    void Load();
    void Save() const;

    LocalNotificationsOptions options_;
    std::string path_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
    bool permissionGranted_ = false;
    bool permissionRequested_ = false;
    int cancelAllCount_ = 0;
};

}  // namespace engine
