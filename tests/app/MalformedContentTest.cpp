// Every kind of content file, broken in every way a file breaks, on a copy of the shipped pack: the
// headless game ends normally (0, or 3 after content it could not play past) and says which file is bad.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Fault { Empty, Truncated, RandomBytes, HugeNumber, DeepNesting, WrongType, MissingField };
enum class Form { Json, Csv, Binary };

struct FaultCase {
    Fault fault;
    const char* label;
};

constexpr FaultCase kFaults[] = {
    {Fault::Empty, "empty"},
    {Fault::Truncated, "truncated"},
    {Fault::RandomBytes, "random"},
    {Fault::HugeNumber, "huge_number"},
    {Fault::DeepNesting, "deep_nesting"},
    {Fault::WrongType, "wrong_type"},
    {Fault::MissingField, "missing_field"},
};

struct ContentFile {
    const char* label;
    const char* path;  // under the content root
    Form form;
    const char* numberKey = nullptr;    // whose number the number faults break (null: the first number)
    const char* requiredKey = nullptr;  // what the missing-field fault removes (null: no such fault)
};

// One file of each kind the game reads on its way to the first level.
const ContentFile kFiles[] = {
    {"build_list", "scenes/build.json", Form::Json, nullptr, "scenes"},
    {"scene", "scenes/main.json", Form::Json, nullptr, "format"},
    {"studio_scene", "scenes/studio.json", Form::Json, nullptr, "format"},
    {"data_asset", "resources/levels/LevelFeatures.json", Form::Json, nullptr, "format"},
    {"template", "resources/models/HeadPiece.json", Form::Json, nullptr, "format"},
    {"level_table", "resources/json/LevelConfigGP_Base.json", Form::Json},
    {"language_table", "resources/json/Language.json", Form::Json},
    {"locale", "resources/lockit/global.txt", Form::Csv},
    {"material", "resources/materials/clay_head.mat", Form::Json, "_Glossiness"},
    {"model", "resources/models/head.gltf", Form::Json, "count", "accessors"},
    {"model_buffer", "resources/models/head.bin", Form::Binary},
    {"bundle_manifest", "streaming/AssetBundles/android/level_hulk/manifest.json", Form::Json, nullptr,
     "format"},
    {"level", "streaming/AssetBundles/android/level_hulk/level_hulk.json", Form::Json, nullptr, "format"},
};

// Whether the fault means anything for the file: a shorter CSV table or a shorter binary is still read as
// far as it goes; text faults need JSON.
bool Applies(const ContentFile& file, Fault fault) {
    switch (fault) {
        case Fault::Empty:
        case Fault::RandomBytes:
            return true;
        case Fault::Truncated:
            return file.form != Form::Csv;
        case Fault::MissingField:
            return file.form == Form::Json && file.requiredKey;
        default:
            return file.form == Form::Json;
    }
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first number in the text from `from` on (outside strings, roughly): where a number fault goes.
size_t FirstNumber(const std::string& s, size_t from = 0) {
    bool inString = false;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '"' && (i == 0 || s[i - 1] != '\\')) inString = !inString;
        if (!inString && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-')) return i;
    }
    return std::string::npos;
}

// The text from the first "key": on, or the whole text.
size_t KeyAt(const std::string& s, const char* key) {
    if (!key) return 0;
    size_t at = s.find(std::string("\"") + key + "\"");
    return at == std::string::npos ? 0 : at + std::strlen(key) + 2;
}

std::string Break(const std::string& original, Fault fault, const ContentFile& file) {
    std::string s = original;
    switch (fault) {
        case Fault::Empty:
            return {};
        case Fault::Truncated:
            return s.substr(0, s.size() / 2);
        case Fault::RandomBytes: {
            std::mt19937 rng(7);
            for (char& c : s)
                c = static_cast<char>(rng());
            return s;
        }
        case Fault::HugeNumber:
        case Fault::WrongType: {
            size_t at = FirstNumber(s, KeyAt(s, file.numberKey));
            if (at == std::string::npos) return "1e999";
            size_t end = at + 1;
            while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '.' ||
                                      s[end] == '-' || s[end] == '+'))
                ++end;
            return s.substr(0, at) + (fault == Fault::HugeNumber ? "1e999" : "{\"x\": [true]}") +
                   s.substr(end);
        }
        case Fault::DeepNesting: {
            size_t at = s.find(':');
            if (at == std::string::npos) at = 0;
            return s.substr(0, at + 1) + std::string(100000, '[') + std::string(100000, ']') + "," +
                   s.substr(at + 1);
        }
        case Fault::MissingField: {
            // The key is renamed away: the document has everything but it.
            size_t at = s.find(std::string("\"") + file.requiredKey + "\"");
            if (at == std::string::npos) return s;
            return s.substr(0, at + 1) + "gone_" + s.substr(at + 1);
        }
    }
    return s;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class MalformedContent : public ::testing::TestWithParam<ContentFile> {
protected:
    void SetUp() override {
        root_ = fs::path(::testing::TempDir()) / ("malformed_" + std::string(GetParam().label) + "_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "content");
        const fs::path shipped = fs::path(GAME_SOURCE_DIR) / "content";
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "tests")
                fs::copy(entry.path(), root_ / "content" / entry.path().filename(),
                         fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    struct Run {
        int exitCode = -1;
        bool signalled = false;
        std::string output;
    };
    Run Game(const std::string& label) {
        const fs::path data = root_ / ("data_" + label);
        fs::create_directories(data);
        std::string cmd = Quote(SCULPT_STUDIO_EXE) + " --headless --frames 240 --content " +
                          Quote((root_ / "content").string()) + " --data-dir " + Quote(data.string()) +
                          " 2>&1";
        Run r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            r.output.append(buf, n);
        const int status = pclose(p);
        r.signalled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    fs::path root_;
};

// An error line that names the file (its name without the folder; some tables go by their stem).
bool NamesFile(const std::string& output, const fs::path& file) {
    const std::string stem = file.stem().string();
    size_t pos = 0;
    while ((pos = output.find("Error: ", pos)) != std::string::npos) {
        const size_t end = output.find('\n', pos);
        if (output.substr(pos, end - pos).find(stem) != std::string::npos) return true;
        pos = end;
    }
    return false;
}

TEST_P(MalformedContent, EachFaultIsReportedByFileAndTheGameEndsNormally) {
    const ContentFile& file = GetParam();
    const fs::path target = root_ / "content" / file.path;
    const std::string original = ReadAll(target);
    ASSERT_FALSE(original.empty()) << file.path;
    for (const FaultCase& f : kFaults) {
        if (!Applies(file, f.fault)) continue;
        {
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out << Break(original, f.fault, file);
        }
        const Run r = Game(f.label);
        SCOPED_TRACE(std::string(file.path) + " / " + f.label);
        EXPECT_FALSE(r.signalled) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3 ||
                    (file.label == std::string("build_list") && r.exitCode == 1))
            << "exit " << r.exitCode;
        EXPECT_TRUE(NamesFile(r.output, target)) << r.output.substr(0, 3000);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedPack, MalformedContent, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
