#pragma once

#include "platform/ContentNode.h"
#include "platform/FieldTable.h"
#include "platform/LoadContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A value for every field of a unit's field table, each different from the field's default (and
// within its bounds), written as content writes it. A field added to the table must be added here:
// the tests that copy a unit check that both lists name the same fields.
namespace unite_field_values {

using FieldTexts = std::vector<std::pair<std::string, std::string>>;

inline FieldTexts Unit() {
    return {
        {"IdStr", "5f0c1a2e-0000-4000-8000-00000000002a"},
        {"IsHero", "true"},
        {"Level", "4"},
        {"MinLevel", "2"},
        {"Name", "Borin"},
        {"Description", "A stout fighter"},
        {"Experience", "55"},
        {"NextExperience", "120"},
        {"ExperienceForKilling", "44"},
        {"Hp", "37"},
        {"MaxHp", "140"},
        {"Defense", "-12"},
        {"Evasiveness", "-1"},
        {"Block", "25"},
        {"Immunity", "Fire;Death"},
        {"Shield", "Weapon"},
        {"Accuracy", "-1"},
        {"Initiative", "-7"},
        {"DamageAreaType", "All"},
        {"TargetCount", "All"},
        {"TargetType", "MyOwn"},
        {"IsGiant", "true"},
        {"Line", "1"},
        {"Position", "2"},
        {"BattleUniteState", "Defense"},
        {"UnitePrefabPath", "Prefabs/Figures/Borin"},
        {"UniteSpritePath", "Prefabs/Sprites/Borin"},
        {"MoneyCostToHireUnite", "321"},
        {"MainUnitePrefabPath", "Prefabs/Unites/Borin"},
        {"AttackBonusEffectValue", "15"},
        {"DefenceBonusEffectValue", "-5"},
        {"AccuracyBonusEffectValue", "-20"},
        {"EvasivenessBonusEffectValue", "9"},
        {"InitiativeBonusEffectValue", "3"},
        {"ExperienceBonusEffectValue", "50"},
        {"HealByDayBonusEffectValue", "10"},
        {"MaxCountUnites", "4"},
    };
}

inline FieldTexts Attack() {
    return {
        {"Name", "Blinding dust"},
        {"Description", "Throws dust in the eyes"},
        {"Damage", "12"},
        {"AttackTypesList", "Earth"},
        {"EffectType", "Debuf"},
        {"UniteType", "Mage"},
        {"MaxActionTimeInSteps", "3"},
        {"BufDebufType", "Accuracy"},
        {"IconPrefab", "Prefabs/Icons/Dust"},
    };
}

// Sets the fields through their table, as content does, on a component that already lives.
template <class T>
void SetAll(const FieldTable<T>& table, T& owner, const FieldTexts& texts) {
    ContentNode element;
    element.Name = "fields";
    element.Attributes = texts;
    LoadContext context(nullptr);
    table.LoadAll(owner, element, context);
    for (const std::string& error : context.Errors()) ADD_FAILURE() << error;
}

// Every field as text, in table order ("" for a field without Text).
template <class T>
std::vector<std::string> Texts(const FieldTable<T>& table, const T& owner) {
    std::vector<std::string> texts;
    for (const auto& entry : table.Entries()) texts.push_back(entry.Text ? entry.Text(owner) : "");
    return texts;
}

}  // namespace unite_field_values
