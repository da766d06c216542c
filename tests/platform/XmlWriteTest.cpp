/*
 * Turns ContentNode trees built in memory into XML text and checks the result. One test parses the
 * written text again and compares both trees node by node, so writer and parser are held to each
 * other. The other expects the write to fail for names that XML does not allow, first as an
 * element and then as an attribute.
 */
#include "platform/ContentNode.h"

#include "support/SaveFileFixtures.h"

#include <gtest/gtest.h>

#include <string>

using save_files::Element;

namespace {
// Names, attributes, texts and children, compared all the way down.
void ExpectSameTree(const ContentNode& a, const ContentNode& b, const std::string& where = "") {
    // The path grows by one name per level, so a mismatch deep down is reported with its whole way
    // from the root.
    std::string here = where + "/" + a.Name;
    EXPECT_EQ(a.Name, b.Name) << here;
    EXPECT_EQ(a.Attributes, b.Attributes) << here;
    EXPECT_EQ(a.InnerText(), b.InnerText()) << here;
    // A fatal assertion leaves only this call. That keeps the loop below from reading past the end
    // of a shorter list in b, while the caller goes on with the next sibling.
    ASSERT_EQ(a.Children.size(), b.Children.size()) << here;
    for (std::size_t i = 0; i < a.Children.size(); ++i) ExpectSameTree(a.Children[i], b.Children[i], here);
}
}  // namespace

TEST(XmlWrite, ADocumentReadsBackAsItWasWritten) {
    ContentNode root = Element("MainControllerSave");
    root.Attributes = {{"SaveVersion", "1"}, {"quote", "a \"b\" & <c>"}};
    root.Children.push_back(Element("SceneName", "Mission1"));
    root.Children.push_back(Element("Day", "7"));
    root.Children.push_back(Element("Name", "Сэр Роланд & <company> ]]>"));
    root.Children.push_back(Element("PrefabPath"));  // an empty string is an empty element
    ContentNode list = Element("PlayerControllerSaves");
    for (int i = 0; i < 3; ++i) {
        ContentNode player = Element("PlayerControllerSave");
        player.Children.push_back(Element("Gold", std::to_string(100 * i)));
        list.Children.push_back(player);
    }
    root.Children.push_back(list);
    // Deep nesting is written without recursion.
    ContentNode* deepest = &root.Children.emplace_back(Element("Deep"));
    // Each step adds to the newest node's own list, so no list that holds an ancestor is
    // reallocated and the pointer stays valid.
    for (int depth = 0; depth < 150; ++depth) deepest = &deepest->Children.emplace_back(Element("Deep"));
    deepest->Text = "bottom";

    auto text = XmlDocument::WriteText(root);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(text->rfind("<?xml", 0), 0u) << text->substr(0, 60);
    auto back = XmlDocument::ParseText(*text, "written");
    ASSERT_TRUE(back) << back.Error();
    ExpectSameTree(root, *back);
}

TEST(XmlWrite, RefusesNamesThatAreNoXmlNames) {
    for (const char* name : {"", "1Day", "two words", "a<b", "x/y"}) {
        ContentNode root = Element("MainControllerSave");
        root.Children.push_back(Element(name));
        EXPECT_FALSE(XmlDocument::WriteText(root)) << "element " << name;
        ContentNode attributed = Element("MainControllerSave");
        attributed.Attributes = {{name, "1"}};
        EXPECT_FALSE(XmlDocument::WriteText(attributed)) << "attribute " << name;
    }
}
