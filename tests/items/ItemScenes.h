#pragma once

#include "map/MapScenes.h"

#include <map>
#include <string>
#include <vector>

// Item templates and scene pieces for the inventory and shop tests.
namespace item_scenes {

inline std::string ItemTemplate(const std::string& name, const std::string& type, int cost,
                                const std::string& effects = "", const std::string& sprite = "icons/") {
    std::string spriteAttribute = sprite.empty() ? "" : " Sprite=\"" + sprite + name + "\"";
    return "<Template><Object name=\"" + name + "\"><ItemInventory Name=\"" + name + "\" ItemType=\"" + type +
           "\" Description=\"about " + name + "\" MoneyCost=\"" + std::to_string(cost) + "\"" + spriteAttribute + "/>" +
           effects + "</Object></Template>";
}

inline std::string Effect(const std::string& type, const std::string& time, int value) {
    return "<Object name=\"effect\"><BonusEffect BonusEffectType=\"" + type + "\" BonusEffectTimeType=\"" + time +
           "\" BonusEffectTargetType=\"ForOneUnite\" EffectValue=\"" + std::to_string(value) + "\"/></Object>";
}

// Resource path -> template: one of every kind, potions with their effects.
inline std::map<std::string, std::string> ItemTemplates() {
    std::map<std::string, std::string> templates = map_scenes::MarkerTemplates();
    templates["items/Ring"] = ItemTemplate("Ring", "Artifact", 300);
    templates["items/Amulet"] = ItemTemplate("Amulet", "Artifact", 300);
    templates["items/Orb"] = ItemTemplate("Orb", "Artifact", 500);
    templates["items/Banner"] = ItemTemplate("Banner", "Flag", 400);
    templates["items/Pennant"] = ItemTemplate("Pennant", "Flag", 100);
    templates["items/Boots"] = ItemTemplate("Boots", "Boots", 150);
    templates["items/Trinket"] = ItemTemplate("Trinket", "Artifact", 25, "", "");
    templates["items/Heal"] = ItemTemplate("Heal", "Potion", 50, Effect("Heal", "None", 50));
    templates["items/Resurrect"] = ItemTemplate("Resurrect", "Potion", 250, Effect("Resurrection", "None", 0));
    templates["items/Strength"] = ItemTemplate("Strength", "Potion", 80, Effect("Attack", "OneDay", 20));
    return templates;
}

// The human player's hero "hero" at 10 0 10 carrying an inventory, and the computer player's
// hero "enemyHero" far away; extra goes into the scene as it stands.
inline std::string HeroScene(const std::string& extra, int gold = 500) {
    std::string hero = map_scenes::Hero("hero", "10 0 10");
    hero.replace(hero.find("<NavAgent/>"), 11, "<NavAgent/><Inventory/>");
    std::string enemy = map_scenes::Hero("enemyHero", "50 0 50");
    enemy.replace(enemy.find("<NavAgent/>"), 11, "<NavAgent/><Inventory/>");
    return map_scenes::Scene(
        std::string(map_scenes::MAIN_CONTROLLER) + map_scenes::FIELD + map_scenes::SCREEN +
        "<Object name=\"human\" id=\"human\"><PlayerController IsMine=\"true\" Gold=\"" + std::to_string(gold) +
        "\" MapHeroes=\"#hero\" TargetMapHero=\"#hero\"/></Object>"
        "<Object name=\"enemy\" id=\"enemy\"><PlayerController MapHeroes=\"#enemyHero\"/></Object>" +
        hero + enemy + extra);
}

// The scene with copies of the given item templates in the bag of the human player's hero.
inline std::string WithItemsInHeroBag(std::string scene, const std::vector<std::string>& items) {
    std::string inside;
    for (const std::string& item : items) inside += "<Object template=\"" + item + "\"/>";
    const std::string bag = "<NavAgent/><Inventory/>";
    scene.replace(scene.find(bag), bag.size(), bag + inside);
    return scene;
}

// A pile on the ground (Item with an inventory) holding copies of the given templates.
inline std::string Pile(const std::string& name, const std::string& position, const std::vector<std::string>& items) {
    std::string text =
        "<Object name=\"" + name + "\" position=\"" + position + "\"><Item/><Inventory/><BoxCollider Size=\"1 1 1\"/>";
    for (const std::string& item : items) text += "<Object template=\"" + item + "\"/>";
    return text + "</Object>";
}

// A shop's goods: an object with an inventory holding copies of the given templates.
inline std::string Shop(const std::string& name, const std::vector<std::string>& items) {
    std::string text = "<Object name=\"" + name + "\"><Inventory/>";
    for (const std::string& item : items) text += "<Object template=\"" + item + "\"/>";
    return text + "</Object>";
}

}  // namespace item_scenes
