/*
 * Feeds texts to content_values::Parse, first for a single float and then for vectors of three and
 * four parts. Parse returns an empty string when it has written the target, and otherwise the
 * reason for the refusal. Targets hold known values beforehand, so a write by a refused text can
 * be noticed.
 */
#include "platform/FieldTable.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>

// Numbers in content read as they always have, whatever way they are written, and every refused
// text leaves the field as it was with the reason.
TEST(ContentFloats, NumbersReadInEveryFormContentUsesAndBadTextIsRefused) {
    struct Case {
        const char* Text;
        bool Reads;
        float Value;              // when it reads
        const char* Reason = "";  // part of the refusal
    };
    // The two ends of the float range differ: 1e-50 is too small and reads as 0, while 1e40 is
    // above the largest float (about 3.4e38) and is refused.
    const Case cases[] = {
        {"1.5", true, 1.5f},
        {"  -2.25\t", true, -2.25f},
        {"+3", true, 3.0f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"1e3", true, 1000.0f},
        {"0x10", true, 16.0f},
        {"1e-50", true, 0.0f},
        {"0.1", true, 0.1f},
        {"1,5", false, 0, "\"1,5\" is not a number"},
        {"inf", false, 0, "is not a number"},
        {"nan", false, 0, "is not a number"},
        {"1e40", false, 0, "is not a number"},
        {"--1", false, 0, "is not a number"},
        {"", false, 0, "expects 1 numbers"},
        {"1 2", false, 0, "expects 1 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Text + "\"");
        // No row expects 42, so a value left unwritten cannot pass for one that was read.
        float value = 42.0f;
        const std::string error = content_values::Parse(c.Text, value);
        if (c.Reads) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(value, c.Value);
        } else {
            EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
            EXPECT_EQ(value, 42.0f) << "left as it was";
        }
    }
    glm::vec3 position{7.0f};
    // A line break separates parts as a space does.
    EXPECT_EQ(content_values::Parse("1 -2.5\n3e1", position), "");
    EXPECT_EQ(position, glm::vec3(1.0f, -2.5f, 30.0f));
    EXPECT_NE(content_values::Parse("1 2", position).find("expects 3 numbers"), std::string::npos);
    EXPECT_NE(content_values::Parse("1 2 3 4", position).find("expects 3 numbers"), std::string::npos);
    EXPECT_NE(content_values::Parse("1 x 3", position).find("\"x\" is not a number"), std::string::npos);
    // Still the values of the successful read: a 2 written to y or a 3 to z by a refused text
    // would show here.
    EXPECT_EQ(position, glm::vec3(1.0f, -2.5f, 30.0f)) << "a refused vector changes no part";
    // Starts at zero throughout, so the final 1 in the fourth part must come from Parse, which
    // accepts three numbers here.
    glm::vec4 colour{0.0f};
    EXPECT_EQ(content_values::Parse("0.5 0.25 1", colour), "");
    EXPECT_EQ(colour, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
}
