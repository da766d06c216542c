#pragma once

#include "platform/ContentNode.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

// The entries of a shipped language file ("english.xml") in file order: each key with its text.
// A file that cannot be read fails the calling test and gives no entries.
inline std::vector<std::pair<std::string, std::string>> ShippedLanguageEntries(World& world, const std::string& file) {
    std::vector<std::pair<std::string, std::string>> entries;
    auto document = XmlDocument::ParseFile(world.GetContent().RawDataPath("Languages/" + file));
    EXPECT_TRUE(document) << document.Error();
    if (!document) return entries;
    std::vector<const ContentNode*> pending = {&*document};
    while (!pending.empty()) {
        const ContentNode* node = pending.back();
        pending.pop_back();
        if (node->Name == "l") entries.emplace_back(node->AttributeOr("id", "(none)"), node->Text);
        for (auto child = node->Children.rbegin(); child != node->Children.rend(); ++child) pending.push_back(&*child);
    }
    return entries;
}

// The keys of a shipped language file.
inline std::set<std::string> ShippedLanguageKeys(World& world, const std::string& file) {
    std::set<std::string> keys;
    for (const auto& entry : ShippedLanguageEntries(world, file)) keys.insert(entry.first);
    return keys;
}
