/*
 * Checks that an element name belongs to the first component type registered under it. Banner and
 * Impostor share a name: repeating Banner is silent and changes nothing, while Impostor is refused
 * with one logged error. Both tests register Banner themselves, so either can run alone.
 */
#include "support/TestWorld.h"

#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace {
class Banner : public Component {
public:
    static constexpr const char* TYPE_NAME = "RegistryBanner";
    int Height = 1;
    static void DescribeFields(FieldTable<Banner>& table) { table.Field("Height", &Banner::Height); }
};

// A different type that claims the same element name.
class Impostor : public Component {
public:
    static constexpr const char* TYPE_NAME = "RegistryBanner";
    static void DescribeFields(FieldTable<Impostor>&) {}
};
}  // namespace

TEST(ComponentRegistry, RegisteringATypeAgainKeepsItsEntryAndAddsNothing) {
    ComponentRegistry::Register<Banner>();
    const ComponentRegistry::TypeInfo* first = ComponentRegistry::Find("RegistryBanner");
    ASSERT_NE(first, nullptr);
    // Taken after the first registration, since other types may be in the registry too.
    std::size_t count = ComponentRegistry::All().size();
    LogRecorder log;
    ComponentRegistry::Register<Banner>();
    // The address itself must match, so a pointer taken before the repeat still leads to the
    // registered entry.
    EXPECT_EQ(ComponentRegistry::Find("RegistryBanner"), first);
    EXPECT_EQ(ComponentRegistry::All().size(), count);
    EXPECT_TRUE(log.Lines().empty());

    TestWorld world;
    auto made = world->InstantiateText(R"(<Object name="flag"><RegistryBanner Height="4"/></Object>)");
    ASSERT_TRUE(made) << made.Error();
    ASSERT_NE((*made)->GetComponent<Banner>(), nullptr);
    EXPECT_EQ((*made)->GetComponent<Banner>()->Height, 4);
}

TEST(ComponentRegistry, ASecondTypeUnderATakenNameIsRefusedWithOneError) {
    ComponentRegistry::Register<Banner>();
    LogRecorder log;
    ComponentRegistry::Register<Impostor>();
    EXPECT_EQ(log.Count("<RegistryBanner>"), 1);
    const ComponentRegistry::TypeInfo* type = ComponentRegistry::Find("RegistryBanner");
    ASSERT_NE(type, nullptr);
    auto made = type->Create();
    EXPECT_NE(dynamic_cast<Banner*>(made.get()), nullptr);
    Impostor impostor;
    // Being told apart from Banner has to rest on the C++ type, because TYPE_NAME is the same for
    // both.
    EXPECT_FALSE(type->IsInstance(impostor));
}
