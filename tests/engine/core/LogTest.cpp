/*
 * Checks which log levels get through, how messages are formatted and where they end up. The
 * switches on Log are static, so a test that changes them has to set them back for the tests after
 * it. Log::Capture collects lines while it is in scope and keeps them off stderr unless told to
 * print as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace {

using engine::Log;

TEST(LogTest, InfoOffByDefaultWarningsAlwaysAndFilterMode) {
    Log::Capture cap;
    Log::SetEnabled(false);
    Log::Info("dropped {}", 1);
    Log::Warning("careful {}", 2);
    Log::Error("There was another {} in the scene", "GameManager");
    Log::SetEnabled(true);
    Log::Info("kept {:02d}", 3);
    // With no arguments the text is not treated as a format string, so the braces stay.
    Log::Info("plain {braces} stay");
    // This filter wins over SetEnabled(true): Info is switched on and still dropped.
    Log::SetWarningsAndErrorsOnly(true);
    Log::Info("filtered");
    EXPECT_FALSE(Log::Accepts(Log::Level::Info));
    Log::SetWarningsAndErrorsOnly(false);
    Log::SetEnabled(false);
    // Six messages were logged. "dropped" and "filtered" are the two that did not get through.
    ASSERT_EQ(cap.Lines().size(), 4u);
    EXPECT_EQ(cap.Lines()[0].text, "careful 2");
    EXPECT_EQ(cap.Lines()[1].text, "There was another GameManager in the scene");
    EXPECT_EQ(cap.Lines()[2].text, "kept 03");
    EXPECT_EQ(cap.Lines()[3].text, "plain {braces} stay");
    EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
}

TEST(LogTest, NestedCapturesCollectInnermost) {
    Log::Capture outer;
    {
        // The inner capture takes the lines until its scope ends. After that they go to the outer
        // one again.
        Log::Capture inner;
        Log::Warning("inner");
        EXPECT_TRUE(inner.Contains("inner"));
    }
    Log::Warning("outer");
    EXPECT_FALSE(outer.Contains("inner"));
    EXPECT_TRUE(outer.Contains(Log::Level::Warning, "outer"));
}

TEST(LogTest, ContainsWithALevelNeedsBothTheLevelAndTheText) {
    Log::Capture cap;
    Log::Error("brush lost");
    EXPECT_TRUE(cap.Contains(Log::Level::Error, "lost"));
    EXPECT_FALSE(cap.Contains(Log::Level::Warning, "lost"));
    EXPECT_FALSE(cap.Contains(Log::Level::Error, "found"));
    EXPECT_FALSE(cap.Contains("found"));
}

TEST(LogTest, WarningsAndErrorsReachStderrUnlessCapturedQuietly) {
    struct Case {
        bool capture, alsoPrint;
        std::string printed;
    };
    const Case cases[] = {
        {false, false, "Warning: low clay\nError: no clay\n"},
        {true, false, ""},
        {true, true, "Warning: low clay\nError: no clay\n"},
    };
    for (const auto& c : cases) {
        // The optional allows a run with no capture at all. It ends with each pass of the loop, so
        // no capture carries over into the next case.
        std::optional<Log::Capture> cap;
        if (c.capture) cap.emplace(c.alsoPrint);
        // Redirects stderr until GetCapturedStderr is called, so the two calls must stay paired
        // within one pass.
        testing::internal::CaptureStderr();
        Log::Warning("low clay");
        Log::Error("no clay");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.capture << c.alsoPrint;
        if (cap) {
            EXPECT_EQ(cap->Lines().size(), 2u);
        }
    }
}

}  // namespace
