#pragma once
// A typed key-value store kept in one SQLite file: values are cached in memory and written in one
// transaction on Save. A store file whose content is damaged is moved aside and a fresh one started; one
// that cannot be opened at all (busy, no access) is left alone and the values live in memory.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    // Opens (or creates) the store at filePath; its folder is created when missing.
    explicit KeyValueStore(std::string filePath);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A stored value of another type reads as the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every change since the last save in one transaction. False (logged) when it could not be
    // written; the changes stay in memory and the next Save tries again.
    bool Save();

    bool HasUnsavedChanges() const { return dirtyAll_ || !dirty_.empty(); }
    const std::string& FilePath() const { return path_; }
    // False when no file could be opened at all (values then live only in memory).
    bool IsPersistent() const { return db_ != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;
    bool Open();
    bool OpenSteps();
    bool OpenFresh();
    void MoveAside(std::string reason);
    void Close();
    void MarkDirty(std::string_view key);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last save
    bool dirtyAll_ = false;                     // rewrite everything (after DeleteAll or a fresh file)
    std::string openError_;
    bool openCorrupt_ = false;  // the last open failed on the file's content (not on access to it)
};

}  // namespace engine
