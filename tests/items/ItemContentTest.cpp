/*
 * Checks the shipped game content by loading it through a real world, so a mistake in the data
 * fails here. The first test walks the item template folder, instantiates what it finds and
 * compares the inventory items with the icons and with the language files, which it reads as plain
 * text. The second loads the Mission1 scene and looks at piles, shops and heroes. Both keep counts
 * beside the checks on single objects, because a loop over nothing would pass on its own.
 */
#include "support/TestWorld.h"

#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/Item.h"
#include "map/MapShop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches the raw text for the exact opening tag, so an entry with a further attribute, other
// spacing or an escaped character in its id is not found.
bool HasKey(const std::string& languageFile, const std::string& key) {
    return languageFile.find("<l id=\"" + key + "\">") != std::string::npos;
}
}  // namespace

TEST(ItemContent, EveryItemTemplateHasItsIconNamesInBothLanguagesAPriceAndItsEffects) {
    TestWorld world;
    const std::filesystem::path content = BANNERET_CONTENT_DIR;
    const std::string english = ReadFile(content / "Languages" / "english.xml");
    const std::string russian = ReadFile(content / "Languages" / "russian.xml");
    EXPECT_FALSE(world->GetContent().ResolvePicture(ItemInventory::DEFAULT_SPRITE).empty());
    std::set<ItemInventory::ItemTypes> types;
    std::set<BonusEffect::BonusEffectTimeTypes> potionTimes;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content / "Prefabs" / "Items")) {
        // The resource path is the folder plus the file name without its extension; the template's
        // PrefabPath has to repeat it exactly.
        std::string path = "Prefabs/Items/" + entry.path().stem().string();
        auto created = world->Instantiate(path, nullptr);
        ASSERT_TRUE(created) << created.Error();
        ItemInventory* item = (*created)->GetComponent<ItemInventory>();
        // Map items live in the same folder. They only have to show their Item component and are
        // then left out of the count and the checks below.
        if (!item) {
            EXPECT_NE((*created)->GetComponent<Item>(), nullptr) << path << " is neither an item nor a map item";
            continue;
        }
        SCOPED_TRACE(path);
        ++checked;
        types.insert(item->ItemType);
        EXPECT_EQ(item->PrefabPath, path);
        EXPECT_FALSE(item->Sprite.empty());
        EXPECT_FALSE(world->GetContent().ResolvePicture(item->Sprite).empty()) << item->Sprite;
        EXPECT_GT(item->MoneyCost, 0);
        for (const std::string& key : {item->Name, item->Description}) {
            EXPECT_TRUE(HasKey(english, key)) << key;
            EXPECT_TRUE(HasKey(russian, key)) << key;
        }
        std::vector<BonusEffect*> effects = item->ActiveBonusEffects();
        EXPECT_FALSE(effects.empty());
        // Equal sizes mean that no effect listed on the item is missing from the active ones.
        EXPECT_EQ(item->BonusEffects.size(), effects.size());
        for (BonusEffect* effect : effects) {
            if (item->ItemType == ItemInventory::ItemTypes::Potion) {
                potionTimes.insert(effect->BonusEffectTimeType);
                EXPECT_EQ(effect->BonusEffectTargetType, BonusEffect::BonusEffectTargetTypes::ForOneUnite);
            } else {
                EXPECT_EQ(effect->BonusEffectTimeType, BonusEffect::BonusEffectTimeTypes::AllTime);
            }
        }
    }
    EXPECT_GT(checked, 0);
    // The set holds one entry per kind, so four means four different kinds, however many templates
    // there are.
    EXPECT_EQ(types.size(), 4u) << "potions, flags, artefacts and boots";
    EXPECT_TRUE(potionTimes.count(BonusEffect::BonusEffectTimeTypes::None)) << "healing or resurrection potions";
    EXPECT_TRUE(potionTimes.count(BonusEffect::BonusEffectTimeTypes::OneDay)) << "one-day potions";
}

TEST(ItemContent, Mission1HasChestsSingleFindsAShopWithGoodsAndHeroesWithBags) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(1);
    int single = 0;
    int several = 0;
    for (Item* pile : world->FindAll<Item>()) {
        Inventory* inventory = pile->GetComponent<Inventory>();
        ASSERT_NE(inventory, nullptr) << pile->Object().Name;
        // A pile with an empty inventory adds to neither count, and does not fail by itself.
        if (inventory->Items.size() == 1) ++single;
        if (inventory->Items.size() > 1) ++several;
    }
    EXPECT_GE(single, 2);
    EXPECT_GE(several, 2);
    int shopsWithGoods = 0;
    for (MapShop* shop : world->FindAll<MapShop>()) {
        if (shop->Inventory && !shop->Inventory->Items.empty()) ++shopsWithGoods;
    }
    EXPECT_GE(shopsWithGoods, 1);
    for (DrawPath* hero : world->FindAll<DrawPath>()) {
        EXPECT_NE(hero->GetComponent<Inventory>(), nullptr) << hero->Object().Name;
    }
}
