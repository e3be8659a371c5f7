/*
 * Walks the argument list once from left to right, filling the options and stopping at the first
 * argument it cannot use. Numeric flags go through two strict readers that accept a text only if
 * it is consumed to its last character. A failure travels as text in the result's error, so a
 * caller has to test that first: the options then hold only what was read up to that point.
 */
#include "app/ParseResult.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app {

namespace {

// "12x" fails because reading stops before the end of the text; an empty text, a leading space or
// plus sign, or a number too big for int fails as well.
bool ParseIntArg(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDoubleArg(const std::string& s, double& out) {
    // Without this test an empty text would pass as 0, since strtod stops where it starts, which
    // is also the end.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The finite test turns away "inf", "nan" and overflowing texts such as "1e999", which strtod
    // itself consumes whole.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

const char* UsageText() {
    return "usage: sculpt_studio [flags]\n"
           "  --content DIR     content folder (default: beside the binary, else the source tree)\n"
           "  --data-dir DIR    folder for saves and preferences\n"
           "  --headless        no window; frames run as fast as possible with a fixed step\n"
           "  --frames N        quit after N frames\n"
           "  --seconds S       quit after S seconds of game time\n"
           "  --step S          headless frame step in seconds (default 1/60, at most 0.25)\n"
           "  --screenshot FILE save the last frame as PNG when the run ends\n"
           "  --scene NAME      start with this scene instead of the first of the build list\n"
           "  --level NAME      play this level of the level list (e.g. alien) instead of the saved one\n"
           "  --log             print the game's info log lines\n"
           "  --memory-every N  print the process's resident size every N frames\n"
           "  --help            show this text\n"
           "demo scenes for --scene: demo/ui, demo/lit, demo/splitter_desktop (hold space and drag to cut),\n"
           "  demo/splitter_touch (swipe to cut, tap to push), demo/sculpt_prototype (drag on a zone),\n"
           "  demo/characters, demo/first_person\n";
}

ParseResult ParseArgs(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "missing value for " + a;
                return false;
            }
            // Moves the loop's own index, so the loop goes on after the value. The next argument
            // is taken whatever it looks like: "--content --log" sets the folder to "--log".
            out = args[++i];
            return true;
        };
        std::string v;
        // A whole number of at least `min` for the current flag.
        auto whole = [&](int min, int& out) {
            if (!value(v)) return false;
            // The number is stored before the minimum is tested, so the target can hold a refused
            // value when this fails.
            if (!ParseIntArg(v, out) || out < min) {
                r.error = a + " needs a whole number >= " + std::to_string(min) + ", got \"" + v + "\"";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--level") {
            if (!value(o.level)) return r;
        } else if (a == "--frames") {
            // Read into a local first, so the optional stays empty unless the number is good. 0 is
            // accepted and differs from no flag: the run then ends before its first frame.
            int n = 0;
            if (!whole(0, n)) return r;
            o.frames = n;
        } else if (a == "--memory-every") {
            if (!whole(1, o.memoryEvery)) return r;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            double s = 0;
            if (!ParseDoubleArg(v, s) || s < 0) {
                r.error = "--seconds needs a number >= 0, got \"" + v + "\"";
                return r;
            }
            o.seconds = s;
        } else if (a == "--step") {
            // 0 is refused because in the options it stands for the frame rate's own step.
            if (!value(v)) return r;
            // Kept under the world's clamp of a third of a second, so game time is the frame count times it.
            if (!ParseDoubleArg(v, o.step) || o.step <= 0 || o.step > 0.25) {
                r.error = "--step needs a number of seconds in (0, 0.25], got \"" + v + "\"";
                return r;
            }
        } else {
            r.error = "unknown flag \"" + a + "\"";
            return r;
        }
    }
    return r;
}

}  // namespace app
