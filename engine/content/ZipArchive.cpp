#include "engine/content/ZipArchive.h"

#include <array>

#include "engine/content/Content.h"

// The inflater comes with the image decoder compiled in engine/io.
extern "C" int stbi_zlib_decode_noheader_buffer(char* obuffer, int olen, const char* ibuffer, int ilen);

namespace engine {

namespace {

uint32_t Crc32(const std::string& data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

struct Reader {
    const std::string& s;
    bool Has(uint64_t at, uint64_t n) const { return at <= s.size() && n <= s.size() - at; }
    uint16_t U16(uint64_t at) const {
        return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1])
                                                                             << 8);
    }
    uint32_t U32(uint64_t at) const {
        return static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16;
    }
};

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& file, std::string& error) {
    auto bytes = Content::ReadFile(file);
    if (!bytes) {
        error = "file not readable";
        return nullptr;
    }
    return FromBytes(std::move(*bytes), error);
}

std::unique_ptr<ZipArchive> ZipArchive::FromBytes(std::string bytes, std::string& error) {
    auto zip = std::unique_ptr<ZipArchive>(new ZipArchive());
    zip->bytes_ = std::move(bytes);
    Reader r{zip->bytes_};
    const std::string& s = zip->bytes_;
    // The end record sits in the last 64 KiB + 22 bytes.
    if (s.size() < 22) {
        error = "not a zip archive";
        return nullptr;
    }
    uint64_t eocd = UINT64_MAX;
    uint64_t lowest = s.size() > 22 + 65535 ? s.size() - 22 - 65535 : 0;
    for (uint64_t at = s.size() - 22 + 1; at-- > lowest;) {
        if (r.U32(at) == 0x06054b50u) {
            eocd = at;
            break;
        }
    }
    if (eocd == UINT64_MAX) {
        error = "not a zip archive";
        return nullptr;
    }
    uint16_t count = r.U16(eocd + 10);
    uint64_t dirSize = r.U32(eocd + 12);
    uint64_t dirOffset = r.U32(eocd + 16);
    if (count == 0xFFFF || dirOffset == 0xFFFFFFFFu) {
        error = "zip64 archives are not supported";
        return nullptr;
    }
    if (!r.Has(dirOffset, dirSize)) {
        error = "central directory out of bounds";
        return nullptr;
    }
    uint64_t at = dirOffset;
    for (uint16_t i = 0; i < count; ++i) {
        if (!r.Has(at, 46) || r.U32(at) != 0x02014b50u) {
            error = "broken central directory";
            return nullptr;
        }
        uint16_t flags = r.U16(at + 8);
        Entry e;
        e.method = r.U16(at + 10);
        e.crc = r.U32(at + 16);
        e.compressedSize = r.U32(at + 20);
        e.size = r.U32(at + 24);
        uint16_t nameLen = r.U16(at + 28);
        uint16_t extraLen = r.U16(at + 30);
        uint16_t commentLen = r.U16(at + 32);
        e.localHeader = r.U32(at + 42);
        if (!r.Has(at + 46, nameLen)) {
            error = "broken central directory";
            return nullptr;
        }
        std::string name = s.substr(at + 46, nameLen);
        at += 46ull + nameLen + extraLen + commentLen;
        if (name.empty() || name.back() == '/') continue;  // folders
        if (flags & 1) continue;                           // encrypted: never readable
        zip->entries_[name] = e;
    }
    return zip;
}

std::optional<std::string> ZipArchive::Read(const std::string& name, std::string& error) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        error = "no entry \"" + name + "\" in the archive";
        return std::nullopt;
    }
    const Entry& e = it->second;
    Reader r{bytes_};
    if (!r.Has(e.localHeader, 30) || r.U32(e.localHeader) != 0x04034b50u) {
        error = "broken local header for \"" + name + "\"";
        return std::nullopt;
    }
    uint64_t data = e.localHeader + 30 + r.U16(e.localHeader + 26) + r.U16(e.localHeader + 28);
    if (!r.Has(data, e.compressedSize)) {
        error = "entry \"" + name + "\" out of bounds";
        return std::nullopt;
    }
    if (e.size > kMaxEntrySize) {
        error = "entry \"" + name + "\" is too large";
        return std::nullopt;
    }
    std::string out;
    if (e.method == 0) {
        if (e.compressedSize != e.size) {
            error = "entry \"" + name + "\" has inconsistent sizes";
            return std::nullopt;
        }
        out = bytes_.substr(data, e.size);
    } else if (e.method == 8) {
        out.resize(e.size);
        int n = e.size == 0 ? 0
                            : stbi_zlib_decode_noheader_buffer(out.data(), static_cast<int>(e.size),
                                                               bytes_.data() + data,
                                                               static_cast<int>(e.compressedSize));
        if (n < 0 || static_cast<uint64_t>(n) != e.size) {
            error = "entry \"" + name + "\" does not inflate to its size";
            return std::nullopt;
        }
    } else {
        error = "entry \"" + name + "\" uses an unsupported compression method";
        return std::nullopt;
    }
    if (Crc32(out) != e.crc) {
        error = "entry \"" + name + "\" fails its checksum";
        return std::nullopt;
    }
    return out;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, e] : entries_)
        out.push_back(n);
    return out;
}

}  // namespace engine
