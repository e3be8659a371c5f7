#pragma once
// A text or binary file loaded as an asset.

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset() = default;
    TextAsset(std::string name, std::string data) : data_(std::move(data)) { SetName(std::move(name)); }
    // The file's contents as text (bytes as they are; UTF-8 expected).
    const std::string& GetText() const { return data_; }
    std::span<const uint8_t> GetBytes() const {
        return {reinterpret_cast<const uint8_t*>(data_.data()), data_.size()};
    }

private:
    std::string data_;
};

}  // namespace engine
