#pragma once
// The game's logger. Off by default: info lines are dropped until SetEnabled(true). Warnings and errors
// always reach stderr. Store builds switch to warnings-and-errors only. Tests capture lines with
// Log::Capture.
//   engine::Log::Info("loaded {} levels", n);   engine::Log::Error("There was another GameManager in the
//   scene");

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };

    static void SetEnabled(bool on);
    static bool IsEnabled();
    static void SetWarningsAndErrorsOnly(bool on);
    // The command line's --log: info lines print whatever the game later sets with the two above.
    static void SetForcedOn(bool on);
    static bool IsWarningsAndErrorsOnly();
    // True when a line of this level would be written (lets callers skip building costly texts).
    static bool Accepts(Level level);

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }

    template <class... A>
    requires(sizeof...(A) > 0) static void Info(fmt::format_string<A...> f, A&&... a) {
        if (Accepts(Level::Info)) Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(Level level, std::string_view message);

    struct Line {
        Level level;
        std::string text;
    };

    // Collects every accepted line while alive (nested captures: the innermost collects). By default the
    // captured lines are not printed, to keep test output readable.
    class Capture {
    public:
        explicit Capture(bool alsoPrint = false);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Line>& Lines() const { return lines_; }
        bool Contains(std::string_view text) const;
        bool Contains(Level level, std::string_view text) const;
        size_t Count(Level level) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<Line> lines_;
        bool alsoPrint_;
        Capture* previous_;
    };
};

}  // namespace engine
