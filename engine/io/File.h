#pragma once
// Whole-file reads and crash-safe writes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::File {

std::optional<std::string> ReadAllText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
inline std::optional<std::vector<uint8_t>> ReadAll(const std::string& path) {
    return ReadAllBytes(path);
}

// Writes a temporary file in the same folder, fsyncs it, renames it over path and fsyncs the folder.
// The folder must exist (see CreateDirectory). Returns false (logged) on any failure; the old file stays.
bool WriteAtomic(const std::string& path, std::string_view data);
bool WriteAtomic(const std::string& path, std::span<const uint8_t> data);

// True for temporary files left by an interrupted WriteAtomic (ignored by ListDirectory).
bool IsTempFileName(std::string_view fileName);
// Deletes such leftovers directly in folder (call at start-up, before any save); returns how many.
int RemoveStaleTempFiles(const std::string& folder);

bool Exists(const std::string& path);  // a regular file
bool Delete(const std::string& path);  // a regular file; false when it was not there
bool DirectoryExists(const std::string& path);
bool CreateDirectory(const std::string& path);  // with parents; true when it exists afterwards
// Entry names (files and folders, sorted), without temporary files; empty when not a folder.
std::vector<std::string> ListDirectory(const std::string& path);
// Recursive delete, refused (logged, false) unless path lies strictly inside the persistent data folder
// or the temporary cache folder. True when the folder is gone afterwards.
bool DeleteDirectory(const std::string& path);

}  // namespace engine::File
