#pragma once

#include "persistence/SaveRecords.h"
#include "platform/ContentNode.h"
#include "platform/FieldTable.h"
#include "platform/LoadContext.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// The fields a record mirrors go through the component's own field table both ways: the table
// writes their text when saving, and reads it back when restoring, with the bounds it gives them.
template <class C>
void MirrorFrom(const C& component, std::span<const MirrorName> names, MirroredFields& into) {
    const FieldTable<C>& table = FieldTableOf<C>();
    for (const MirrorName& name : names)
        if (const auto* entry = table.Find(name.Field); entry && entry->Text)
            into[name.Element] = entry->Text(component);
}

// Sets the mirrored fields present; a value the table refuses leaves its field as it was and is
// named in refusals ("where: field: why").
template <class C>
void MirrorInto(C& component, std::span<const MirrorName> names, const MirroredFields& from, const std::string& where,
                std::vector<std::string>& refusals) {
    const FieldTable<C>& table = FieldTableOf<C>();
    LoadContext context(nullptr);
    auto file = std::make_shared<const std::string>("saved game");
    for (const MirrorName& name : names) {
        auto found = from.find(name.Element);
        const auto* entry = table.Find(name.Field);
        if (found == from.end() || !entry) continue;
        ContentNode node;
        node.Name = name.Field;
        node.File = file;
        entry->Load(component, node, &found->second, context);
    }
    for (const std::string& error : context.Errors()) refusals.push_back(where + ": " + error);
}
