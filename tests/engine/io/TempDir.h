/*
 * Points the global Paths and PlayerPrefs at a new mkdtemp folder for the object's lifetime, so
 * two instances should not overlap.
 */
#pragma once
// A fresh folder per test, set as the persistent data folder; removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"

namespace engine::test {

class TempDataDir {
public:
    TempDataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "io_test_XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        path_ = made ? made : tmpl;
        Paths::SetPersistentDataPath(path_);
        Paths::SetTemporaryCachePath("");
        PlayerPrefs::Reload();
    }
    ~TempDataDir() {
        // Unsaved values are dropped first, since changing the folder would save them.
        PlayerPrefs::Reload();
        Paths::SetPersistentDataPath("");
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

}  // namespace engine::test
