// Resizing a PNG on disk: translucent pixels keep their colour however often the file is resized, and a
// resize that fails leaves the file as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/File.h"
#include "engine/render/Texture2D.h"
#include "game/behaviours/ImageHelper.h"

namespace {

namespace fs = std::filesystem;

// Writes solid-colour PNGs into a scratch folder, resizes them in place through ImageHelper and
// reads them back to compare size, colour and bytes. The folder carries the process id in its
// name, is emptied on construction and deleted on destruction, so each test starts with no files
// and a count of entries at its end shows whether a resize left something behind.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("resize_png_" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    std::string Write(const std::string& name, const engine::Color32& fill, int size) {
        engine::Texture2D t(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                t.SetPixel32(x, y, fill);
        const auto png = t.EncodeToPNG();
        const std::string path = (dir / name).string();
        EXPECT_TRUE(engine::File::WriteAtomic(path, std::span<const uint8_t>(png)));
        return path;
    }
    // The 2 by 2 size is only a start: callers rely on LoadImage giving the texture the size of
    // the picture.
    static std::unique_ptr<engine::Texture2D> Read(const std::string& path) {
        auto t = std::make_unique<engine::Texture2D>(2, 2);
        auto bytes = engine::File::ReadAllBytes(path);
        EXPECT_TRUE(bytes && t->LoadImage(*bytes));
        return t;
    }
    int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }
};

TEST(ResizePNG, TranslucentPixelsKeepTheirColourOverRepeatedResizes) {
    Folder f;
    const engine::Color32 half(200, 100, 50, 128);
    const std::string path = f.Write("half.png", half, 16);
    // Each pass resizes the result of the one before, 16 to 8 to 4 to 6, so shrinking and growing
    // are both covered and a small colour loss would add up.
    for (int size : {8, 4, 6}) {
        ASSERT_TRUE(ImageHelper::ResizePNG(path, size, size));
        const auto t = Folder::Read(path);
        ASSERT_EQ(t->GetWidth(), size);
        const engine::Color32 c = t->GetPixel32(size / 2, size / 2);
        // One unit of rounding is allowed per channel, measured against the first colour and not
        // against the previous pass.
        EXPECT_NEAR(c.r, half.r, 1) << "size " << size;
        EXPECT_NEAR(c.g, half.g, 1);
        EXPECT_NEAR(c.b, half.b, 1);
        EXPECT_NEAR(c.a, half.a, 1);
    }
    EXPECT_EQ(f.Entries(), 1) << "a temporary file was left beside the picture";
}

TEST(ResizePNG, AFailedResizeLeavesTheFileAsItWas) {
    Folder f;
    const std::string picture = f.Write("picture.png", engine::Color32(10, 20, 30, 255), 8);
    const std::string garbage = (f.dir / "garbage.png").string();
    ASSERT_TRUE(engine::File::WriteAtomic(garbage, "not a picture"));
    struct Case {
        std::string file;
        int width, height;
    } cases[] = {
        {picture, 0, 4}, {picture, 4, -1}, {garbage, 4, 4}, {(f.dir / "missing.png").string(), 4, 4}};
    for (const Case& c : cases) {
        const auto before = engine::File::ReadAllBytes(c.file);
        EXPECT_FALSE(ImageHelper::ResizePNG(c.file, c.width, c.height)) << c.file << " " << c.width;
        EXPECT_EQ(engine::File::ReadAllBytes(c.file), before) << c.file << " changed";
    }
    // Just picture.png and garbage.png: the failed calls created neither missing.png nor a
    // temporary file.
    EXPECT_EQ(f.Entries(), 2);
}

}  // namespace
