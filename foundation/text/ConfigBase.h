#pragma once
// A table of rows, loaded from its resource on first access.

#include <string>
#include <utility>
#include <vector>

#include "foundation/text/ConfigRows.h"

template <class Row>
class ConfigBase {
public:
    virtual ~ConfigBase() = default;
    virtual std::string localFilePath() const { return storedPath_; }

    // Loaded from the resource on first access, then cached.
    std::vector<Row>& datas() {
        if (!loaded_) {
            loaded_ = true;
            rows_ = Load(localFilePath());
        }
        return rows_;
    }

protected:
    ConfigBase() = default;
    explicit ConfigBase(std::string path) : storedPath_(std::move(path)) {}

private:
    static std::vector<Row> Load(const std::string& path);

    std::string storedPath_;
    std::vector<Row> rows_;
    bool loaded_ = false;
};

template <class Row>
std::vector<Row> ConfigBase<Row>::Load(const std::string& path) {
    auto text = LoadConfigText(path);
    if (!text) return {};
    return ParseConfigRows<Row>(*text, path);
}
