/*
 * Checks how a FieldTable loads XML attributes into a struct when fields carry a range. Load
 * parses a small Survey element, fills the struct through its described fields and returns the
 * messages gathered in the LoadContext. The tests compare both sides of each load: the exact
 * message and the value left in the field. A refused value must leave the field as it was, so the
 * defaults of the structs matter to the expected results.
 */
#include "platform/ContentNode.h"
#include "platform/FieldTable.h"
#include "platform/LoadContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The nested record: Height has a range and Rank deliberately has none, so that a missing range
// inside a record can be listed.
struct Peak {
    float Height = 1.0f;
    int Rank = 0;
    static void DescribeFields(FieldTable<Peak>& table) {
        table.Field("Height", &Peak::Height, {0, 100}).Field("Rank", &Peak::Rank);
    }
};

// One field for each kind of value under test. The defaults are not zero for the ranged numbers,
// which tells a kept value from one reset to zero.
struct Survey {
    int Count = 3;
    float Scale = 1.0f;
    double Weight = 2.0;
    glm::vec3 Spot{4.0f, 5.0f, 6.0f};
    std::vector<int> Marks{7};
    int Loose = 9;
    Peak Summit;
    std::vector<Peak> Peaks;
    std::string Label;
    static void DescribeFields(FieldTable<Survey>& table) {
        // The order of these calls is also the order in which FieldsWithoutRange is expected to
        // name the fields.
        table.Field("Count", &Survey::Count, {-2, 10})
            .Field("Scale", &Survey::Scale, {0.5, 2})
            .Field("Weight", &Survey::Weight, {0, 10})
            .Field("Spot", &Survey::Spot, {-10, 10})
            .Field("Marks", &Survey::Marks, {0, 100})
            .Field("Loose", &Survey::Loose)
            .Field("Summit", &Survey::Summit)
            .Field("Peaks", &Survey::Peaks)
            .Field("Label", &Survey::Label);
    }
};

// Loads one <Survey .../> written on line 1 of "survey.xml"; returns the messages.
std::vector<std::string> Load(Survey& survey, const std::string& attributes, const std::string& children = "") {
    auto parsed = XmlDocument::ParseText("<Survey " + attributes + ">" + children + "</Survey>", "survey.xml");
    EXPECT_TRUE(parsed) << parsed.Error();
    LoadContext context(nullptr);
    FieldTable<Survey> table;
    Survey::DescribeFields(table);
    // After a parse failure there is nothing to load; the expectation above has then already
    // failed the test, and the returned list is empty.
    if (parsed) table.LoadAll(survey, *parsed, context);
    return context.Errors();
}
}  // namespace

TEST(FieldRange, ValuesOnTheBoundsLoadAndValuesBeyondAreRefusedKeepingTheField) {
    // Bounds are inclusive: Count accepts -2 and 10 but refuses 11 and -3. One bad part refuses
    // the whole value: in "1 20 3" only 20 is out of range, yet x stays 4 rather than becoming 1,
    // and "1;101;2" leaves the list as the single mark 7.
    const struct {
        const char* Attributes;
        const char* Message;  // "" when the value loads
        // Turns the field under test into text, so fields of different types share one table. The
        // lambdas capture nothing, which lets them convert to this plain function pointer.
        std::string (*Read)(const Survey&);
        // Must match std::to_string, which writes floats and doubles with six decimals: 0.5 reads
        // "0.500000".
        const char* Value;
    } cases[] = {
        {R"(Count="-2")", "", [](const Survey& s) { return std::to_string(s.Count); }, "-2"},
        {R"(Count="10")", "", [](const Survey& s) { return std::to_string(s.Count); }, "10"},
        {R"(Count="11")", "survey.xml:1: Count: 11 is outside -2 to 10; the field keeps its value",
         [](const Survey& s) { return std::to_string(s.Count); }, "3"},
        {R"(Count="-3")", "survey.xml:1: Count: -3 is outside -2 to 10; the field keeps its value",
         [](const Survey& s) { return std::to_string(s.Count); }, "3"},
        {R"(Scale="0.5")", "", [](const Survey& s) { return std::to_string(s.Scale); }, "0.500000"},
        {R"(Scale="0.49")", "survey.xml:1: Scale: 0.49000001 is outside 0.5 to 2; the field keeps its value",
         [](const Survey& s) { return std::to_string(s.Scale); }, "1.000000"},
        {R"(Scale="nan")", "survey.xml:1: Scale: \"nan\" is not a number",
         [](const Survey& s) { return std::to_string(s.Scale); }, "1.000000"},
        {R"(Weight="-inf")", "survey.xml:1: Weight: \"-inf\" is not a number",
         [](const Survey& s) { return std::to_string(s.Weight); }, "2.000000"},
        {R"(Weight="11")", "survey.xml:1: Weight: 11 is outside 0 to 10; the field keeps its value",
         [](const Survey& s) { return std::to_string(s.Weight); }, "2.000000"},
        {R"(Spot="1 20 3")", "survey.xml:1: Spot: 20 is outside -10 to 10; the field keeps its value",
         [](const Survey& s) { return std::to_string(s.Spot.x) + " " + std::to_string(s.Spot.y); },
         "4.000000 5.000000"},
        {R"(Spot="1 2 x")", "survey.xml:1: Spot: \"x\" is not a number",
         [](const Survey& s) { return std::to_string(s.Spot.x) + " " + std::to_string(s.Spot.y); },
         "4.000000 5.000000"},
        {R"(Marks="1;100;0")", "",
         [](const Survey& s) { return std::to_string(s.Marks.size()) + " " + std::to_string(s.Marks[1]); }, "3 100"},
        {R"(Marks="1;101;2")", "survey.xml:1: Marks: 101 is outside 0 to 100; the list keeps its value",
         [](const Survey& s) { return std::to_string(s.Marks.size()) + " " + std::to_string(s.Marks[0]); }, "1 7"},
        {R"(Loose="-2147483648")", "", [](const Survey& s) { return std::to_string(s.Loose); }, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attributes);
        // A new Survey for each case, so a kept value is the default and not a leftover of an
        // earlier case.
        Survey survey;
        std::vector<std::string> errors = Load(survey, c.Attributes);
        EXPECT_EQ(errors,
                  std::string(c.Message).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Message});
        EXPECT_EQ(c.Read(survey), c.Value);
    }
}

TEST(FieldRange, RecordsCheckTheirOwnRangesAndTheTableNamesEveryNumberWithoutOne) {
    Survey survey;
    // Sets one refused Height in the single record, then one accepted and one refused in the list.
    // The messages name the field alone, without the record around it.
    std::vector<std::string> errors =
        Load(survey, "", R"(<Summit Height="101"/><Peaks><Peak Height="50"/><Peak Height="-1"/></Peaks>)");
    EXPECT_EQ(errors,
              (std::vector<std::string>{"survey.xml:1: Height: 101 is outside 0 to 100; the field keeps its value",
                                        "survey.xml:1: Height: -1 is outside 0 to 100; the field keeps its value"}));
    EXPECT_EQ(survey.Summit.Height, 1.0f);
    // A refused Height does not drop its record: the second Peak is still added, with the default
    // height of 1.
    ASSERT_EQ(survey.Peaks.size(), 2u);
    EXPECT_EQ(survey.Peaks[0].Height, 50.0f);
    EXPECT_EQ(survey.Peaks[1].Height, 1.0f);

    FieldTable<Survey> table;
    Survey::DescribeFields(table);
    // Fields inside records appear with the outer field's name in front, and a list of records is
    // named once, not per element: this table holds no loaded data.
    EXPECT_EQ(table.FieldsWithoutRange(), (std::vector<std::string>{"Loose", "Summit.Rank", "Peaks.Rank"}))
        << "strings and records themselves are not numbers";
}
