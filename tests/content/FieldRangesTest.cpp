#include "GameComponents.h"

#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(FieldRanges, EveryNumericFieldOfEveryComponentHasBounds) {
    RegisterGameComponents();
    // The tests' own component types, and the terrain's cell size, which follows a rule of its own.
    const std::set<std::string> exempt = {"Banner", "Probe", "Recorder", "Terrain.CellSize"};
    std::string missing;
    for (const auto& [name, info] : ComponentRegistry::All()) {
        if (exempt.count(name)) continue;
        for (const auto& field : info.FieldsWithoutRange())
            if (!exempt.count(name + "." + field)) missing += " " + name + "." + field;
    }
    EXPECT_EQ(missing, "") << "numbers in content are bounded so that the rules' arithmetic cannot overflow";
}
