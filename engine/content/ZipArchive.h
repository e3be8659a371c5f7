#pragma once
// Read-only zip archives for zipped asset bundles, read through libzip (entries checked by size and CRC).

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

    ~ZipArchive();

    bool Has(const std::string& name) const { return entries_.count(name) != 0; }
    // The entry's contents, checked against its size and CRC; nullopt with a reason otherwise.
    std::optional<std::string> Read(const std::string& name, std::string& error) const;
    std::vector<std::string> Names() const;

private:
    struct Handle;
    ZipArchive();

    std::string bytes_;  // the archive reads from these in place
    std::unique_ptr<Handle> handle_;
    std::map<std::string, uint64_t> entries_;  // name -> index in the archive
};

}  // namespace engine
