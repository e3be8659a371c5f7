/*
 * Plain static switches for reminders, each 0 until remote tuning sets it.
 */
#pragma once

class NotficationABTest {
public:
    static inline int dense_notifications = 0;
    static inline int spacious_notificaitons = 0;
    static inline int spacious_notificaitons_message1 = 0;
};
