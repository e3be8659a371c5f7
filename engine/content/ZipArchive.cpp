/*
 * Opens a zip archive held in memory and hands out its entries by name. Open reads the file and
 * passes the bytes to FromBytes, which has libzip check the structure and then maps names to entry
 * indexes. Read looks a name up in that map, inflates the entry and returns it only when size and
 * CRC agree. libzip reads from bytes_ without a copy, so that string must stay unchanged while the
 * handle exists.
 */
#include "engine/content/ZipArchive.h"

#include <zip.h>

#include "engine/content/Content.h"

namespace engine {

// zip_discard closes without writing anything back. The handle is declared after bytes_ in the
// class, so it is destroyed first, while the bytes are still there.
struct ZipArchive::Handle {
    zip_t* zip = nullptr;
    ~Handle() {
        if (zip) zip_discard(zip);
    }
};

ZipArchive::ZipArchive() = default;
ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& file, std::string& error) {
    auto bytes = Content::ReadFile(file);
    if (!bytes) {
        error = "file not readable";
        return nullptr;
    }
    return FromBytes(std::move(*bytes), error);
}

std::unique_ptr<ZipArchive> ZipArchive::FromBytes(std::string bytes, std::string& error) {
    // Shorter than an end record: libzip would take it for a new, empty archive.
    if (bytes.size() < 22) {
        error = "not a zip archive";
        return nullptr;
    }
    auto archive = std::unique_ptr<ZipArchive>(new ZipArchive());
    // Moved into place before the source is created, since libzip keeps the pointer; the 0 passed
    // below leaves ownership of the buffer with bytes_.
    archive->bytes_ = std::move(bytes);
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &ze);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (!z) {
        error = std::string("not a readable zip archive (") + zip_error_strerror(&ze) + ")";
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it.
        if (src) zip_source_free(src);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    archive->handle_ = std::make_unique<Handle>();
    archive->handle_->zip = z;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        std::string name = st.name;
        if (name.empty() || name.back() == '/') continue;  // folders
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            continue;  // encrypted: never readable
        // With duplicate names the first entry stays, as emplace does not overwrite.
        archive->entries_.emplace(std::move(name), static_cast<uint64_t>(i));
    }
    return archive;
}

std::optional<std::string> ZipArchive::Read(const std::string& name, std::string& error) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        error = "no entry \"" + name + "\" in the archive";
        return std::nullopt;
    }
    zip_t* z = handle_->zip;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "broken directory entry for \"" + name + "\"";
        return std::nullopt;
    }
    // Tested before the buffer is allocated; exactly kMaxEntrySize still passes.
    if (st.size > kMaxEntrySize) {
        error = "entry \"" + name + "\" is too large";
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(z, it->second, 0);
    if (!f) {
        error = "entry \"" + name + "\" cannot be read (" + zip_strerror(z) + ")";
        return std::nullopt;
    }
    std::string out(static_cast<size_t>(st.size), '\0');
    const zip_int64_t got = st.size ? zip_fread(f, out.data(), st.size) : 0;
    // Reading on to the end is what checks the CRC; a longer stream than its recorded size is broken too.
    char extra = 0;
    const zip_int64_t more = got == static_cast<zip_int64_t>(st.size) ? zip_fread(f, &extra, 1) : -1;
    // Read before zip_fclose frees f, and tested before the size so that a bad checksum gets its
    // own message.
    const bool crcFailed = zip_error_code_zip(zip_file_get_error(f)) == ZIP_ER_CRC;
    zip_fclose(f);
    if (crcFailed) {
        error = "entry \"" + name + "\" fails its checksum";
        return std::nullopt;
    }
    if (got != static_cast<zip_int64_t>(st.size) || more != 0) {
        error = "entry \"" + name + "\" does not inflate to its size";
        return std::nullopt;
    }
    return out;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, index] : entries_)
        out.push_back(n);
    return out;
}

}  // namespace engine
