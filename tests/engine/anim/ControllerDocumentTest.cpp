/*
 * Feeds JSON documents to AnimatorController::FromJson and checks both outcomes: a broken document
 * yields no controller but fills in the error text, and a good one yields parameters that can be
 * looked up by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

using Json = nlohmann::json;

TEST(ControllerDocumentTest, BrokenDocumentsAreRefusedWithAReason) {
    // Each entry is well-formed JSON, so Json::parse accepts it and the refusal has to come from
    // FromJson. Each one breaks a single rule, such as a transition without "to" or a condition
    // without "parameter".
    const char* bad[] = {
        R"([1])",
        R"({"parameters": [{"name": "speed", "type": "Vector"}]})",
        R"({"parameters": [{"type": "Float"}]})",
        R"({"layers": [{"transitions": [{"from": "idle"}]}]})",
        R"({"layers": [{"transitions": [{"to": "work", "conditions": [{"mode": "If"}]}]}]})",
        R"({"layers": [{"transitions": [{"to": "work", "conditions": [{"parameter": "p", "mode": "Maybe"}]}]}]})",
    };
    for (const char* doc : bad) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(Json::parse(doc), "bad", &error)) << doc;
        EXPECT_FALSE(error.empty()) << doc;
    }
}

TEST(ControllerDocumentTest, ParametersByNameAndAnEmptyLayerWhenNoneIsGiven) {
    std::string error;
    auto c = AnimatorController::FromJson(
        Json::parse(R"({"parameters": [{"name": "state", "type": "Int", "default": 2},
                                       {"name": "open", "type": "Trigger"}]})"),
        "oven", &error);
    ASSERT_TRUE(c) << error;
    const AnimatorParameter* open = c->FindParameter("open");
    // This must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->type, AnimatorParameterType::Trigger);
    EXPECT_EQ(c->FindParameter("state")->defaultInt, 2);
    EXPECT_EQ(c->FindParameter("missing"), nullptr);
    EXPECT_EQ(c->layers.size(), 1u);
}

}  // namespace
}  // namespace engine
