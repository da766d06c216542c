/*
 * Checks that the field tables of units and attacks can carry a component from one world to
 * another without losing a field. Prepared texts are loaded into a source component, its values
 * are taken out through the table, put into a component of a second world and compared as text. A
 * last test covers how a list of attack types is read when one name is unknown.
 */
#include "units/UniteFieldValues.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// Every entry of T's table can be held apart, written and put back; the given values name exactly
// the table's fields, set each one off its default, and reach a T of another world unchanged.
template <class T>
void CopiesEveryField(const FieldTable<T>& table, const unite_field_values::FieldTexts& values) {
    std::set<std::string> entries, given;
    for (const auto& entry : table.Entries()) {
        entries.insert(entry.Name);
        EXPECT_TRUE(entry.Get && entry.Set) << entry.Name << " cannot be copied";
        EXPECT_TRUE(entry.Text) << entry.Name << " cannot be written";
    }
    for (const auto& [name, text] : values) given.insert(name);
    EXPECT_EQ(entries, given) << "the test's values name every field, and only fields";

    World here(WorldOptions{});
    // Never written to, so it shows the defaults; a value equal to its default would hide a field
    // that is not copied.
    T* fresh = here.CreateObject("fresh")->AddComponent<T>();
    T* source = here.CreateObject("source")->AddComponent<T>();
    unite_field_values::SetAll(table, *source, values);
    for (const auto& entry : table.Entries()) {
        if (!entry.Text) continue;
        auto value =
            std::find_if(values.begin(), values.end(), [&](const auto& one) { return one.first == entry.Name; });
        // A field without a prepared value has already failed the comparison of names, and end()
        // must not be read.
        if (value == values.end()) continue;
        EXPECT_EQ(entry.Text(*source), value->second) << entry.Name << ": written as content reads it";
        EXPECT_NE(entry.Text(*fresh), value->second) << entry.Name << ": the value is not the default";
    }
    // The values are held outside both components, so nothing in the copy depends on the source's
    // world.
    const auto taken = table.Take(*source);

    World there(WorldOptions{});
    T* copy = there.CreateObject("copy")->AddComponent<T>();
    table.Put(taken, *copy);
    EXPECT_EQ(unite_field_values::Texts(table, *copy), unite_field_values::Texts(table, *source));
}
}  // namespace

TEST(UniteFields, EveryFieldOfAUnitReachesItsCopyInAnotherWorld) {
    CopiesEveryField(UniteProperties::Fields(), unite_field_values::Unit());
}

TEST(UniteFields, EveryFieldOfAnAttackReachesItsCopyInAnotherWorld) {
    CopiesEveryField(FieldTableOf<Attack>(), unite_field_values::Attack());
}

TEST(UniteFields, AnUnknownAttackTypeIsAContentErrorAndTheKnownOnesStay) {
    World world(WorldOptions{});
    auto* unit = world.CreateObject("unit")->AddComponent<UniteProperties>();
    ContentNode element;
    element.Name = "UniteProperties";
    // The spaces around Sparks are trimmed and the empty piece after the last semicolon is no
    // error, so exactly one message is expected. An empty Shield is simply an empty list.
    element.Attributes = {{"Immunity", "Fire; Sparks ;Death;"}, {"Shield", ""}};
    LoadContext context(nullptr);
    UniteProperties::Fields().LoadAll(*unit, element, context);
    EXPECT_EQ(unit->Immunity, (std::vector<AttackTypes>{AttackTypes::Fire, AttackTypes::Death}));
    EXPECT_TRUE(unit->Shield.empty());
    // Stops the test here if there is no message, since the next check reads the first one.
    ASSERT_EQ(context.Errors().size(), 1u);
    EXPECT_NE(context.Errors()[0].find("Immunity: unknown attack type \"Sparks\" (one of Weapon, Wind"),
              std::string::npos)
        << context.Errors()[0];
}
