#pragma once
// Little-endian binary reader and writer with 7-bit length-prefixed UTF-8 strings.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BinaryWriter {
public:
    void WriteByte(uint8_t v) { buf_.push_back(v); }
    void WriteSByte(int8_t v) { WriteByte(static_cast<uint8_t>(v)); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(int16_t v) { WriteLE(static_cast<uint16_t>(v), 2); }
    void WriteUInt16(uint16_t v) { WriteLE(v, 2); }
    void WriteInt32(int32_t v) { WriteLE(static_cast<uint32_t>(v), 4); }
    void WriteUInt32(uint32_t v) { WriteLE(v, 4); }
    void WriteInt64(int64_t v) { WriteLE(static_cast<uint64_t>(v), 8); }
    void WriteUInt64(uint64_t v) { WriteLE(v, 8); }
    void WriteFloat(float v);    // raw IEEE bits
    void WriteDouble(double v);  // raw IEEE bits
    void Write7BitEncodedInt(int32_t v);
    // 7-bit encoded byte length, then the bytes (the text is taken as UTF-8 as is).
    void WriteString(std::string_view s);
    void WriteBytes(std::span<const uint8_t> bytes) { buf_.insert(buf_.end(), bytes.begin(), bytes.end()); }

    const std::vector<uint8_t>& Data() const { return buf_; }
    std::vector<uint8_t> Take() { return std::move(buf_); }
    size_t Size() const { return buf_.size(); }

private:
    void WriteLE(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> buf_;
};

// Reads from a byte span it does not own. Reading past the end returns zero values, sets the error
// flag and stays at the end; it never touches memory outside the span.
class BinaryReader {
public:
    BinaryReader() = default;
    explicit BinaryReader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t ReadByte();
    int8_t ReadSByte() { return static_cast<int8_t>(ReadByte()); }
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLE(2)); }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLE(2)); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLE(4)); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLE(4)); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLE(8)); }
    uint64_t ReadUInt64() { return ReadLE(8); }
    float ReadFloat();
    double ReadDouble();
    // At most 5 bytes; a longer or overflowing form is an error (returns 0).
    int32_t Read7BitEncodedInt();
    // A negative length or one running past the end is an error (returns "").
    std::string ReadString();
    // Exactly count bytes, or an error and an empty span.
    std::span<const uint8_t> ReadBytes(size_t count);

    bool Failed() const { return failed_; }
    bool Ok() const { return !failed_; }
    void SetFailed() { failed_ = true; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }
    size_t Length() const { return data_.size(); }

private:
    uint64_t ReadLE(int bytes);
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace engine
