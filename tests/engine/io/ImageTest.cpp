/*
 * Builds small RGBA images in memory, encodes them as PNG or JPG and decodes them again, directly
 * or through files in a temporary directory. PNG must give back the same bytes, JPG only similar
 * ones. The later tests damage encoded data at known offsets and expect an empty result with an
 * error text, so that sizes and lengths claimed by the data are checked before they are used.
 */
#include <gtest/gtest.h>

#include "engine/io/File.h"
#include "engine/io/Image.h"
#include "tests/engine/io/TempDir.h"

namespace engine {
namespace {

// Gives each channel its own gradient, so swapped channels, rows or columns would show. The casts
// wrap for larger images: at x = 7 the red value 280 becomes 24.
Image Pattern(int w, int h) {
    Image img = Image::Blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 40);
            p[2] = static_cast<uint8_t>((x + y) * 10);
            p[3] = static_cast<uint8_t>(255 - x * 20);
        }
    }
    return img;
}

TEST(Image, BlankFillsEveryChannelAndRefusesBadSizes) {
    const Image img = Image::Blank(1, 2, 10, 20, 30, 40);
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{10, 20, 30, 40, 10, 20, 30, 40}));
    // A zero side, a negative side and one pixel over the limit each give an image without pixels.
    for (auto [w, h] : {std::pair{0, 1}, {1, -1}, {Image::kMaxSide + 1, 1}})
        EXPECT_TRUE(Image::Blank(w, h).pixels.empty()) << w << "x" << h;
}

TEST(Image, PngRoundTripIsExact) {
    Image img = Pattern(5, 3);
    auto png = img.EncodePng();
    ASSERT_FALSE(png.empty());
    auto back = Image::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, img.pixels);
}

TEST(Image, JpgRoundTripIsClose) {
    Image img = Image::Blank(16, 16, 200, 100, 50);
    auto jpg = img.EncodeJpg(95);
    ASSERT_FALSE(jpg.empty());
    auto back = Image::Decode(jpg);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pixels.size(), img.pixels.size());
    // The loop covers alpha too, which JPG does not store, so decoding has to fill in a value
    // close to that of the blank image.
    for (size_t i = 0; i < img.pixels.size(); ++i)
        EXPECT_NEAR(back->pixels[i], img.pixels[i], 4) << i;
    // A lower quality number must give a smaller file.
    EXPECT_LT(img.EncodeJpg(5).size(), img.EncodeJpg(100).size());
}

TEST(Image, FilesSaveAndLoad) {
    test::TempDataDir dir;
    Image img = Pattern(4, 4);
    ASSERT_TRUE(img.SavePng(dir / "paint.png"));
    auto back = Image::Load(dir / "paint.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, img.pixels);
    std::string error;
    EXPECT_FALSE(Image::Load(dir / "none.png", &error));
    EXPECT_NE(error.find("file not found"), std::string::npos);
    EXPECT_TRUE(img.SaveJpg(dir / "p.jpg", 80));
    EXPECT_TRUE(Image::Load(dir / "p.jpg"));
}

TEST(Image, CorruptInputGivesErrors) {
    auto png = Pattern(8, 8).EncodePng();
    // The error pointer is optional; other calls in these tests leave it out.
    std::string error;
    EXPECT_FALSE(Image::Decode({}, &error));
    EXPECT_FALSE(Image::Decode(std::vector<uint8_t>{'G', 'I', 'F', '8'}, &error));
    EXPECT_EQ(error, "not a PNG or JPG image");
    // Every truncation fails cleanly (or decodes, never crashes).
    for (size_t n = 0; n < png.size(); ++n) {
        // The span covers only the first n bytes, starting with none. Losing just the tail may
        // still leave a decodable picture, so success is allowed if the image is consistent.
        auto r = Image::Decode(std::span<const uint8_t>(png.data(), n));
        if (r) {
            EXPECT_TRUE(r->IsValid());
        }
    }
    // Flipped bytes anywhere.
    for (size_t i = 0; i < png.size(); ++i) {
        auto copy = png;
        // XOR with a nonzero value is certain to change the byte.
        copy[i] ^= 0x5A;
        auto r = Image::Decode(copy);
        if (r) {
            EXPECT_TRUE(r->IsValid());
        }
    }
}

TEST(Image, InvalidImagesDoNotEncode) {
    Image none;
    EXPECT_TRUE(none.EncodePng().empty());
    EXPECT_FALSE(Image::Blank(0, 4).IsValid());
    Image broken = Image::Blank(2, 2);
    // A 2 x 2 image needs 16 bytes and now has 15, so size and pixels disagree.
    broken.pixels.pop_back();
    EXPECT_TRUE(broken.EncodeJpg().empty());
    test::TempDataDir dir;
    EXPECT_FALSE(broken.SavePng(dir / "x.png"));
    // The failed save must not leave an empty or partial file behind.
    EXPECT_FALSE(File::Exists(dir / "x.png"));
}

TEST(Image, HugeDeclaredSizeIsRefused) {
    // A PNG header claiming 100000 x 100000 pixels.
    std::vector<uint8_t> png = Pattern(1, 1).EncodePng();
    // PNG stores numbers with the highest byte first.
    auto put32 = [&](size_t at, uint32_t v) {
        png[at] = static_cast<uint8_t>(v >> 24);
        png[at + 1] = static_cast<uint8_t>(v >> 16);
        png[at + 2] = static_cast<uint8_t>(v >> 8);
        png[at + 3] = static_cast<uint8_t>(v);
    };
    // After the 8-byte signature come the 4-byte chunk length and the 4-byte type, so the width is
    // at 16 and the height at 20.
    put32(16, 100000);
    put32(20, 100000);
    std::string error;
    EXPECT_FALSE(Image::Decode(png, &error));
    EXPECT_FALSE(error.empty());
}

TEST(Image, LyingChunkLengthsAreRefusedBeforeDecoding) {
    auto png = Pattern(4, 4).EncodePng();
    // The first chunk after IHDR is the data chunk; claim it holds 1.5 GB.
    size_t idat = 8 + 12 + 13;
    // The offset is the 8-byte signature, then 12 bytes of length, type and checksum, and 13 bytes
    // of header data: 33. The type follows the 4-byte length, and this check proves the offset
    // before the test relies on it.
    ASSERT_EQ(
        std::string(png.begin() + static_cast<long>(idat) + 4, png.begin() + static_cast<long>(idat) + 8),
        "IDAT");
    auto lying = png;
    // This is the top byte of the length, so the chunk now claims at least 0x60000000 bytes.
    lying[idat] = 0x60;
    std::string error;
    EXPECT_FALSE(Image::Decode(lying, &error));
    EXPECT_EQ(error, "corrupt image: chunk longer than the file");
}

TEST(Image, OversizedHuffmanTablesAreRefused) {
    auto jpg = Image::Blank(8, 8, 10, 20, 30).EncodeJpg(90);
    // Zero can mean "not found" because a JPG begins with its start marker, never with a table.
    size_t dht = 0;
    for (size_t i = 0; i + 1 < jpg.size(); ++i) {
        // FF C4 marks a Huffman table segment. Two length bytes and one table id byte follow, so
        // the 16 symbol counts begin at offset 5.
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC4) {
            dht = i;
            break;
        }
    }
    ASSERT_NE(dht, 0u);
    // Decodes before the damage, so the later failure can only come from the changed counts.
    ASSERT_TRUE(Image::Decode(jpg));
    // Counts of the first table now add up to 16 * 200 symbols.
    for (size_t i = 0; i < 16; ++i)
        jpg[dht + 5 + i] = 200;
    std::string error;
    EXPECT_FALSE(Image::Decode(jpg, &error));
    EXPECT_EQ(error, "corrupt image: bad Huffman table");
}

}  // namespace
}  // namespace engine
