#pragma once
// The repeat-customer store: the stored piece of a returning customer.

#include <string>

class RepairSculptureUtility {
public:
    static inline bool canRecordRegularCustomer = false;
    static inline bool DebugRepeatCustomer = false;
    static inline int repeatCustomerCount = 0;
    // The stored piece of the returning customer, when one is due.
    static inline bool repeatCustomerReady = false;
    static inline int storedLevelIndex = 0;
    static inline std::string storedLevelResource;

    static bool RepeatCustomerReady() { return repeatCustomerReady; }
};
