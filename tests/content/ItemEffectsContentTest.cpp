/*
 * Applies each item prefab to a freshly made hero with a squad and checks that a value shown for
 * the hero or a soldier changes. Potions are used on the soldier and compared before and after.
 * Other items are equipped, compared on both hero and soldier, then taken off to see the hero's
 * values return. Shown() maps an effect type to the value to read, and HeroWithSquad supplies the
 * units, which are valid only once Ready() is true.
 */
#include "support/TestWorld.h"

#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
using Types = BonusEffect::BonusEffectTypes;

// The value a bonus effect of the type changes, as the hero screen and the battle read it.
int Shown(Types type, UniteProperties& unit, DrawPath& mapHero) {
    // Speed is read from the map hero whichever unit is passed, so it cannot tell hero and soldier
    // apart.
    switch (type) {
        case Types::Attack: return unit.GetAttack();
        case Types::Defence: return unit.GetDefence();
        case Types::Speed: return static_cast<int>(mapHero.MaxStrokeRange);
        case Types::Evasiveness: return unit.GetEvasiveness();
        case Types::Accuracy: return unit.GetAccuracy();
        case Types::Initiative: return unit.GetInitiative();
        case Types::Heal: return unit.HealByDayBonusEffectValue;
        case Types::Experience: return unit.ExperienceBonusEffectValue;
        case Types::Commander: return unit.GetMaxCountUnites();
        case Types::Resurrection: return unit.Hp;
    }
    return 0;
}

// A hired knight with its company and an empty bag, each unit's bonuses computed.
struct HeroWithSquad {
    // A constructor cannot use ASSERT macros, so a failure returns early with the remaining
    // pointers null and Ready() reports it to the test.
    explicit HeroWithSquad(TestWorld& world) {
        auto made = world->Instantiate("Prefabs/Heroes/HumanKnightHero", nullptr);
        EXPECT_TRUE(made) << made.Error();
        if (!made) return;
        Object = *made;
        world.Frames(1);
        MapHero = Object->GetComponent<DrawPath>();
        Bag = Object->GetComponent<Inventory>();
        Squad = Object->GetComponentInChildren<UniteSquad>(true);
        if (!Squad) return;
        Squad->Init();
        // Soldier is the first member that is not a hero; later ones are passed over.
        for (const auto& member : Squad->Unites) {
            if (member->IsHero)
                Hero = member.Get();
            else if (!Soldier)
                Soldier = member.Get();
        }
    }
    bool Ready() const { return MapHero && Bag && Squad && Hero && Soldier; }
    SceneObject* Object = nullptr;
    DrawPath* MapHero = nullptr;
    Inventory* Bag = nullptr;
    UniteSquad* Squad = nullptr;
    UniteProperties* Hero = nullptr;
    UniteProperties* Soldier = nullptr;
};
}  // namespace

TEST(ItemEffectsContent, EveryShippedItemChangesWhatTheHeroOrTheUnitShows) {
    TestWorld world;
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BANNERET_CONTENT_DIR) / "Prefabs" / "Items")) {
        std::string path = "Prefabs/Items/" + entry.path().stem().string();
        // Each item gets its own hero, so bonuses or lost health from one item cannot distort the
        // next comparison.
        HeroWithSquad hero(world);
        ASSERT_TRUE(hero.Ready());
        auto made = world->Instantiate(path, hero.Object);
        ASSERT_TRUE(made) << made.Error();
        ItemInventory* item = (*made)->GetComponent<ItemInventory>();
        if (!item) {  // a chest or a sack on the map
            world->Destroy(hero.Object);
            world.Frames(1);
            continue;
        }
        SCOPED_TRACE(path);
        ++checked;
        world.Frames(1);
        std::vector<BonusEffect*> effects = item->ActiveBonusEffects();
        ASSERT_FALSE(effects.empty());

        if (item->ItemType == ItemInventory::ItemTypes::Potion) {
            UniteProperties& unit = *hero.Soldier;
            const BonusEffect& effect = *effects.front();
            // A potion without a time type is judged by Hp, so the soldier is first brought to a
            // state it can improve: 0 for resurrection, 1 for the others. This must come before
            // the reading below; a healing potion then passes from Hp 2 upwards.
            if (effect.BonusEffectTimeType == BonusEffect::BonusEffectTimeTypes::None &&
                effect.BonusEffectType == Types::Resurrection) {
                unit.Hp = 0;
            } else if (effect.BonusEffectTimeType == BonusEffect::BonusEffectTimeTypes::None) {
                unit.Hp = 1;  // a healing potion shows on a wounded unit
            }
            const int before = effect.BonusEffectTimeType == BonusEffect::BonusEffectTimeTypes::None
                                   ? unit.Hp
                                   : Shown(effect.BonusEffectType, unit, *hero.MapHero);
            // Type and duration are copied before the potion is used, so nothing after UsePotion
            // reads the item or its effects.
            const Types type = effect.BonusEffectType;
            const bool oneDay = effect.BonusEffectTimeType == BonusEffect::BonusEffectTimeTypes::OneDay;
            EXPECT_TRUE(hero.Bag->UsePotion(item, &unit));
            world.Advance(0.3);  // a one-day effect is counted a moment later
            const int after = oneDay ? Shown(type, unit, *hero.MapHero) : unit.Hp;
            EXPECT_GT(after, before) << "the potion changed nothing on the unit";
        } else {
            // The item is put in the bag first, then equipped from there.
            hero.Bag->Items.push_back(Ref<ItemInventory>(item));
            // Both lists run parallel to effects, so index i is the same effect in all three. They
            // must be filled before EquipItem, or the bonus would already be in the baseline.
            std::vector<int> heroBefore, soldierBefore;
            for (BonusEffect* effect : effects) {
                heroBefore.push_back(Shown(effect->BonusEffectType, *hero.Hero, *hero.MapHero));
                soldierBefore.push_back(Shown(effect->BonusEffectType, *hero.Soldier, *hero.MapHero));
            }
            ASSERT_TRUE(hero.Bag->EquipItem(item));
            for (std::size_t i = 0; i < effects.size(); ++i) {
                BonusEffect& effect = *effects[i];
                SCOPED_TRACE(effect.Name);
                // Tests for a difference, not an increase, so an effect that lowers a value passes
                // too.
                EXPECT_NE(Shown(effect.BonusEffectType, *hero.Hero, *hero.MapHero), heroBefore[i])
                    << "the worn item changed nothing on the hero";
                // Speed and command belong to the map hero and the hero unit alone.
                if (effect.BonusEffectType == Types::Speed || effect.BonusEffectType == Types::Commander) continue;
                const int soldierAfter = Shown(effect.BonusEffectType, *hero.Soldier, *hero.MapHero);
                // The soldier's value must move for a squad-wide effect and stay put for any other
                // target, so an effect reaching too many units fails as well.
                if (effect.BonusEffectTargetType == BonusEffect::BonusEffectTargetTypes::ForAllUnites)
                    EXPECT_NE(soldierAfter, soldierBefore[i]) << "a squad-wide effect missed the soldier";
                else
                    EXPECT_EQ(soldierAfter, soldierBefore[i]) << "a hero's own effect reached the soldier";
            }
            hero.Bag->RemoveItemFromEquiped(item);
            // Exact equality with the first reading: a hero at 10 who shows 13 with the item on
            // must show 10 again.
            for (std::size_t i = 0; i < effects.size(); ++i)
                EXPECT_EQ(Shown(effects[i]->BonusEffectType, *hero.Hero, *hero.MapHero), heroBefore[i])
                    << "taking the item off leaves its effect behind";
        }
        world->Destroy(hero.Object);
        world.Frames(1);
    }
    // Chests and sacks are skipped above, so this keeps the test from passing when hardly any real
    // item was examined.
    EXPECT_GE(checked, 10);
}
