#pragma once
// The repeat-customer store: the stored piece of a returning customer.

#include <string>
#include <vector>

#include "engine/math/Types.h"

class SnapReceiver;

class RepairSculptureUtility {
public:
    static inline bool canRecordRegularCustomer = false;
    static inline bool DebugRepeatCustomer = false;
    static inline int repeatCustomerCount = 0;
    // The stored piece of the returning customer, when one is due.
    static inline bool repeatCustomerReady = false;
    static inline int storedLevelIndex = 0;
    static inline std::string storedLevelResource;

    // A part of the stored piece: where its receiver and the part under it sat on the finished piece.
    struct StoredPart {
        std::string snapReceiverName;
        engine::Vec3 receiverLocalPosition{0.f}, receiverLocalEulerAngles{0.f}, receiverLocalScale{1.f};
        engine::Vec3 partLocalPosition{0.f}, partLocalEulerAngles{0.f}, partLocalScale{1.f};
    };
    static inline std::vector<StoredPart> partsToPutBack;

    static bool RepeatCustomerReady();
    // The returning customer's visit is over: the stored piece is dropped.
    static void FinishRepeatCustomer();
    // On a repair visit, a part snapped to its receiver lands exactly where it was on the finished piece.
    static void ResetModelPosition(SnapReceiver* receiver);
};
