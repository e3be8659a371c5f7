/*
 * Reads whole files, replaces files atomically and manages folders. A write goes to a marked
 * temporary name beside the target and is renamed over it once its data is on disk. The same
 * marker lets listing hide leftovers and clean-up delete them. Failures come back as nullopt,
 * false or a shorter result rather than exceptions for file system errors, and some are logged as
 * well.
 */
#include "engine/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/io/IoLog.h"
#include "engine/io/Paths.h"

namespace fs = std::filesystem;

namespace engine::File {
namespace {

// Any file name containing this text counts as temporary, so no real file may use it:
// ListDirectory would hide it and RemoveStaleTempFiles would delete it.
constexpr std::string_view kTempMarker = ".tmp~";

template <class Out>
std::optional<Out> ReadWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives nullopt without a log entry, so callers can probe for
    // optional files.
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Out out;
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // changes length meanwhile is still read to its end.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            io_detail::LogError("Could not read " + path + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

// A single write may accept only part of the data, so the loop advances by what was taken. Zero
// progress counts as failure, which prevents an endless loop.
bool WriteFd(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadAllText(const std::string& path) {
    return ReadWhole<std::string>(path);
}

std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

bool IsTempFileName(std::string_view fileName) {
    return fileName.find(kTempMarker) != std::string_view::npos;
}

int RemoveStaleTempFiles(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A separate error code keeps one failed removal from ending the loop, which stops on ec.
        std::error_code rm;
        if (IsTempFileName(it->path().filename().string()) && it->is_regular_file(rm) &&
            fs::remove(it->path(), rm))
            ++removed;
    }
    return removed;
}

bool WriteAtomic(const std::string& path, std::string_view data) {
    return WriteAtomic(path,
                       std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

bool WriteAtomic(const std::string& path, std::span<const uint8_t> data) {
    // Process id plus counter keeps temporary names apart between processes and between concurrent
    // calls; O_EXCL below refuses a name that already exists.
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string temp = (folder / (target.filename().string() + std::string(kTempMarker) +
                                  std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                           .string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        io_detail::LogError("Could not write " + path + ": " + std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the new name pointing at
    // incomplete content.
    bool ok = WriteFd(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno.
    int err = errno;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        io_detail::LogError("Could not write " + path + ": " + std::strerror(err));
        return false;
    }
    // The rename is a change to the folder, so the folder itself is synced to make it survive a
    // power loss.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link is removed itself and its target stays.
    // Exists does follow them.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) && !fs::is_symlink(fs::symlink_status(path, ec)))
        return false;
    return fs::remove(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the final state, because create_directories also returns false when the folder was
    // already there.
    if (fs::is_directory(path, ec)) return true;
    io_detail::LogError("Could not create folder " + path);
    return false;
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!IsTempFileName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool DeleteDirectory(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    // The canonical comparison excludes the base folder itself, so neither root can be deleted
    // whole.
    auto strictlyInside = [&](const std::string& base) {
        return Paths::IsInside(base, path) &&
               fs::weakly_canonical(path, ec) != fs::weakly_canonical(base, ec);
    };
    if (!strictlyInside(Paths::PersistentDataPath()) && !strictlyInside(Paths::TemporaryCachePath())) {
        io_detail::LogError("Refused to delete a folder outside the data folder: " + path);
        return false;
    }
    fs::remove_all(path, ec);
    if (ec) {
        io_detail::LogError("Could not delete folder " + path + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine::File
