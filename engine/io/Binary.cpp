/*
 * Turns numbers, strings and raw bytes into a byte buffer and back. Floats travel as integer bit
 * patterns, so they share the little-endian integer path. The reader shares one position and one
 * failure flag across its calls; nothing in the class clears that flag, so a caller can read a
 * group of fields and check Ok once.
 */
#include "engine/io/Binary.h"

#include <bit>

namespace engine {

void BinaryWriter::WriteFloat(float v) {
    WriteUInt32(std::bit_cast<uint32_t>(v));
}
void BinaryWriter::WriteDouble(double v) {
    WriteUInt64(std::bit_cast<uint64_t>(v));
}

// Emits seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC
// 02. The unsigned copy makes the shift bring in zeros, so a negative value ends after five bytes.
void BinaryWriter::Write7BitEncodedInt(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    while (u >= 0x80) {
        WriteByte(static_cast<uint8_t>(u | 0x80));
        u >>= 7;
    }
    WriteByte(static_cast<uint8_t>(u));
}

void BinaryWriter::WriteString(std::string_view s) {
    Write7BitEncodedInt(static_cast<int32_t>(s.size()));
    buf_.insert(buf_.end(), s.begin(), s.end());
}

uint8_t BinaryReader::ReadByte() {
    if (pos_ >= data_.size()) {
        failed_ = true;
        return 0;
    }
    return data_[pos_++];
}

uint64_t BinaryReader::ReadLE(int bytes) {
    if (Remaining() < static_cast<size_t>(bytes)) {
        failed_ = true;
        pos_ = data_.size();
        return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += static_cast<size_t>(bytes);
    return v;
}

float BinaryReader::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}
double BinaryReader::ReadDouble() {
    return std::bit_cast<double>(ReadUInt64());
}

int32_t BinaryReader::Read7BitEncodedInt() {
    uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        uint8_t b = ReadByte();
        if (failed_) return 0;
        // The fifth byte supplies bits 28 to 31, so only its low four bits may be set.
        if (shift == 28 && (b & 0xF0) != 0) {
            failed_ = true;  // more than 32 bits
            return 0;
        }
        result |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return static_cast<int32_t>(result);
    }
    failed_ = true;
    return 0;
}

std::string BinaryReader::ReadString() {
    int32_t len = Read7BitEncodedInt();
    if (failed_) return {};
    if (len < 0) {
        failed_ = true;
        return {};
    }
    auto bytes = ReadBytes(static_cast<size_t>(len));
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The span points into the source data, which must outlive it.
std::span<const uint8_t> BinaryReader::ReadBytes(size_t count) {
    if (Remaining() < count) {
        failed_ = true;
        pos_ = data_.size();
        return {};
    }
    auto out = data_.subspan(pos_, count);
    pos_ += count;
    return out;
}

}  // namespace engine
