#pragma once
// The three reminder schedules, each switched on remotely (or from the debug panel) by the value 1.

class NotficationABTest {
public:
    static inline int dense_notifications = 0;
    static inline int spacious_notificaitons = 0;
    static inline int spacious_notificaitons_message1 = 0;

    // Any other value than 1 counts as off.
    static bool useNotfication() {
        return dense_notifications == 1 || spacious_notificaitons == 1 ||
               spacious_notificaitons_message1 == 1;
    }
};
