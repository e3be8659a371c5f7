/*
 * Holds the stored pieces in memory and mirrors them to one JSON file. AddData and RemoveFirstData
 * change the list, delete the folders of the records they drop and then write the whole store
 * again; Load builds it back at startup. New records go to the end, so the front is both the one
 * dropped when the list is full and the one GetFirstData hands out. historyCount counts additions
 * and is not lowered by removals.
 */
#include "steps/sculpting/clay/RepeatCustomerDB.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace {
const char* Bool(bool b) {
    return b ? "True" : "False";
}
}  // namespace

std::string RepeatCustomerDB::Folder() {
    return engine::Paths::Combine(engine::Paths::PersistentDataPath(), "MeshData");
}

std::string RepeatCustomerDB::FilePath() {
    return engine::Paths::Combine(Folder(), "RepeatCustomerDB.json");
}

void RepeatCustomerDB::RemoveFirstData() {
    // Records left in the list do not make another visit due; the flag stays off until AddData
    // sets it again.
    RepeatCustomerReady = false;
    engine::Log::Info(fmt::format("RepeatCustomer => RepeatCustomerReady = {}", Bool(false)));
    if (!models.empty()) {
        models.front().DeleteFolder();
        models.erase(models.begin());
    }
    Save();
}

void RepeatCustomerDB::AddData(RepeatCustomerData data) {
    // With ten records stored, 10 > 9 drops the oldest, so the push below leaves ten again.
    if (models.size() > kMaxRecords - 1) {
        models.front().DeleteFolder();
        models.erase(models.begin());
    }
    if (debug) {
        for (const RepeatCustomerData& m : models)
            m.DeleteFolder();
        models.clear();
    }
    models.push_back(std::move(data));
    // The count before this piece decides: 0 for the first piece leaves the flag alone, 1 for the
    // second sets it. An even count does not clear it, so a visit already due stays due.
    const int before = historyCount++;
    if (before % 2 == 1 || debug) {
        RepeatCustomerReady = true;
        engine::Log::Info(fmt::format("RepeatCustomer => RepeatCustomerReady = {}", Bool(true)));
    }
    Save();
}

std::string RepeatCustomerDB::ToJson() const {
    engine::Json::Ordered o;
    o["historyCount"] = historyCount;
    o["RepeatCustomerReady"] = RepeatCustomerReady;
    engine::Json::Ordered list = engine::Json::Ordered::array();
    for (const RepeatCustomerData& m : models)
        list.push_back(m.ToJson());
    o["models"] = std::move(list);
    return engine::Json::Dump(o);
}

bool RepeatCustomerDB::Save() const {
    if (!engine::File::CreateDirectory(Folder())) {
        engine::Log::Error("RepeatCustomer => cannot create " + Folder());
        return false;
    }
    return engine::File::WriteAtomic(FilePath(), ToJson());
}

RepeatCustomerDB RepeatCustomerDB::Load() {
    RepeatCustomerDB db;
    const std::string path = FilePath();
    if (!engine::File::Exists(path)) return db;
    std::string error;
    auto doc = engine::Json::LoadFile(path, &error);
    if (!doc || !doc->is_object()) {
        if (error.empty()) error = "not an object";
        engine::Log::Error("RepeatCustomer => unreadable store " + path + ": " + error + "; starting empty");
        // Kept beside, not overwritten by the next save, so it can still be looked at.
        if (auto bytes = engine::File::ReadAllBytes(path))
            engine::File::WriteAtomic(path + ".bad", std::span<const uint8_t>(*bytes));
        // With the file gone, the next Load takes the missing-file path and does not report the
        // same damage again.
        engine::File::Delete(path);
        return db;
    }
    // A negative count would break the parity test in AddData, since -3 % 2 is -1 in C++ and not
    // 1.
    db.historyCount = std::max(0, engine::Json::Get<int>(*doc, "historyCount", 0));
    db.RepeatCustomerReady = engine::Json::Get<bool>(*doc, "RepeatCustomerReady", false);
    // Entries that are not objects are skipped, as each would otherwise become an empty record
    // with id 0.
    if (auto it = doc->find("models"); it != doc->end() && it->is_array())
        for (const auto& m : *it)
            if (m.is_object()) db.models.push_back(RepeatCustomerData::FromJson(m));
    // A ready flag with nothing stored would send a customer with no piece.
    if (db.models.empty()) db.RepeatCustomerReady = false;
    return db;
}
