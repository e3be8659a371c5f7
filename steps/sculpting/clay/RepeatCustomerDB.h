#pragma once
// The regular customers' stored pieces, oldest first, saved as "MeshData/RepeatCustomerDB.json" under the
// data folder. Every second saved piece makes a returning customer due.

#include <string>
#include <vector>

#include "steps/sculpting/clay/RepeatCustomerData.h"

class RepeatCustomerDB {
public:
    static constexpr size_t kMaxRecords = 10;

    int historyCount = 0;
    bool RepeatCustomerReady = false;
    std::vector<RepeatCustomerData> models;
    // Developer switch: every save clears the others and makes the customer due.
    bool debug = false;

    RepeatCustomerData* GetFirstData() { return models.empty() ? nullptr : &models.front(); }
    void RemoveFirstData();
    void AddData(RepeatCustomerData data);
    bool Save() const;

    std::string ToJson() const;
    // A missing file is an empty store; an unreadable one is logged, set aside and read as empty.
    static RepeatCustomerDB Load();
    static std::string Folder();
    static std::string FilePath();
};
