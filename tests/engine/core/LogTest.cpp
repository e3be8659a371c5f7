#include <gtest/gtest.h>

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
    Log::Info("plain {braces} stay");
    Log::SetWarningsAndErrorsOnly(true);
    Log::Info("filtered");
    EXPECT_FALSE(Log::Accepts(Log::Level::Info));
    Log::SetWarningsAndErrorsOnly(false);
    Log::SetEnabled(false);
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
        Log::Capture inner;
        Log::Warning("inner");
        EXPECT_TRUE(inner.Contains("inner"));
    }
    Log::Warning("outer");
    EXPECT_FALSE(outer.Contains("inner"));
    EXPECT_TRUE(outer.Contains(Log::Level::Warning, "outer"));
}

}  // namespace
