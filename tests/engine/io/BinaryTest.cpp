/*
 * Writes values with BinaryWriter and reads them back with BinaryReader, checking both the exact
 * bytes and the values. The stream carries no type marks, so reads must follow the order of the
 * writes. A failed read does not throw: it sets a flag and returns zero or an empty result, which
 * the later tests provoke with damaged input.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/io/Binary.h"

namespace engine {
namespace {

TEST(Binary, RoundTripsLittleEndian) {
    BinaryWriter w;
    w.WriteInt32(-2);
    w.WriteUInt16(0xBEEF);
    w.WriteInt64(INT64_MIN);
    // Negative zero equals zero and NaN equals nothing, so the read side checks these with signbit
    // and isnan.
    w.WriteFloat(-0.0f);
    w.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    w.WriteBool(true);
    w.WriteString("h\xC3\xA9llo");
    w.WriteString("");
    // 300 characters need a length prefix of two bytes.
    w.WriteString(std::string(300, 'x'));
    w.Write7BitEncodedInt(-1);
    // -2 is stored as FE FF FF FF, so byte 4 is the low byte of 0xBEEF.
    EXPECT_EQ(w.Data()[0], 0xFE);
    EXPECT_EQ(w.Data()[3], 0xFF);
    EXPECT_EQ(w.Data()[4], 0xEF);  // little-endian

    BinaryReader r(w.Data());
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(r.ReadInt64(), INT64_MIN);
    float z = r.ReadFloat();
    EXPECT_TRUE(z == 0 && std::signbit(z));
    EXPECT_TRUE(std::isnan(r.ReadDouble()));
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadString(), "h\xC3\xA9llo");
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString(), std::string(300, 'x'));
    EXPECT_EQ(r.Read7BitEncodedInt(), -1);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(r.Ok());
}

TEST(Binary, SevenBitLengthPrefix) {
    struct Case {
        int32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {{0, {0}},
                 {127, {0x7F}},
                 {128, {0x80, 0x01}},
                 {300, {0xAC, 0x02}},
                 {INT32_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
                 {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
    for (const auto& c : cases) {
        BinaryWriter w;
        w.Write7BitEncodedInt(c.value);
        EXPECT_EQ(w.Data(), c.bytes) << c.value;
        // Reads the table's bytes rather than the writer's output, so each side is checked by
        // itself.
        BinaryReader r(c.bytes);
        EXPECT_EQ(r.Read7BitEncodedInt(), c.value);
        EXPECT_TRUE(r.Ok());
    }
}

TEST(Binary, ReadingPastTheEndSetsTheFlag) {
    const std::vector<uint8_t> bad[] = {
        {0x01, 0x02, 0x03},                    // int32 needs 4
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // 7-bit form longer than 5 bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0x1F},        // more than 32 bits
        {0x05, 'a', 'b'},                      // string shorter than its length
        {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},        // negative string length
        {},
    };
    // Entry i reads bad[i], so both lists must keep the same order. The unary plus turns each
    // lambda into a plain function pointer, which gives the list a single element type.
    auto readers = {
        +[](BinaryReader& r) { r.ReadInt32(); },          +[](BinaryReader& r) { r.Read7BitEncodedInt(); },
        +[](BinaryReader& r) { r.Read7BitEncodedInt(); }, +[](BinaryReader& r) { r.ReadString(); },
        +[](BinaryReader& r) { r.ReadString(); },         +[](BinaryReader& r) { r.ReadByte(); }};
    size_t i = 0;
    for (auto read : readers) {
        BinaryReader r(bad[i]);
        read(r);
        EXPECT_TRUE(r.Failed()) << i;
        EXPECT_LE(r.Position(), r.Length());
        ++i;
    }
    BinaryReader r(bad[0]);
    EXPECT_EQ(r.ReadInt64(), 0);
    EXPECT_TRUE(r.Failed());
    // None of the three input bytes is 0, so this 0 comes from the failed state and not from the
    // data.
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_TRUE(r.ReadBytes(1).empty());
}

// Reads that end exactly at the last byte are whole reads, not failures.
TEST(Binary, ReadsEndingOnTheLastByteSucceed) {
    const std::vector<uint8_t> text = {0x02, 'o', 'k'};
    BinaryReader s(text);
    EXPECT_EQ(s.ReadString(), "ok");
    EXPECT_TRUE(s.Ok() && s.AtEnd());
    // Starts again at byte 0 and takes the length prefix as ordinary data.
    BinaryReader b(text);
    EXPECT_EQ(b.ReadBytes(3).size(), 3u);
    EXPECT_TRUE(b.Ok() && b.AtEnd());
}

}  // namespace
}  // namespace engine
