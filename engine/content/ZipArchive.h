#pragma once
// Read-only zip archives (stored and deflated entries, no zip64 or encryption) for zipped asset bundles.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ZipArchive {
public:
    // Largest entry we inflate; bigger ones are refused rather than trusted.
    static constexpr uint64_t kMaxEntrySize = 256ull << 20;

    // Null with a reason when the file is not a zip archive we can read.
    static std::unique_ptr<ZipArchive> Open(const std::filesystem::path& file, std::string& error);
    // From bytes in memory (tests and nested uses).
    static std::unique_ptr<ZipArchive> FromBytes(std::string bytes, std::string& error);

    bool Has(const std::string& name) const { return entries_.count(name) != 0; }
    // The entry's contents, checked against its size and CRC; nullopt with a reason otherwise.
    std::optional<std::string> Read(const std::string& name, std::string& error) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        uint16_t method = 0;
        uint32_t crc = 0;
        uint64_t compressedSize = 0;
        uint64_t size = 0;
        uint64_t localHeader = 0;
    };
    std::string bytes_;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
