// Bonus effects at the day change: every living unit of every squad recomputes its bonuses from
// what reaches it. Here a knight's full company of six on an empty field, its hero wearing four
// items with effects (flag, two artefacts, boots), carrying a full bag of 80 items (potions and
// spare gear, whose effects must be passed over) and its five Commander effects, two soldiers
// wounded under a potion's one-day effect, the whole squad healing by two Heal effects. One
// iteration recomputes all six units with the day's healing, as the day change does.

#include "ContentSearch.h"
#include "FrameBudget.h"
#include "GameComponents.h"

#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {
const char* SCENE = R"(<Scene name="BonusEffectsBench">
  <Object name="hero" template="Prefabs/Heroes/HumanKnightHero" position="0 0 0">
    <Object name="skills">
      <Object name="Rest1"><BonusEffect BonusEffectType="Heal" BonusEffectTimeType="AllTime" BonusEffectTargetType="ForAllUnites" EffectValue="10"/></Object>
      <Object name="Rest2"><BonusEffect BonusEffectType="Heal" BonusEffectTimeType="AllTime" BonusEffectTargetType="ForAllUnites" EffectValue="5"/></Object>
    </Object>
  </Object>
</Scene>)";

const char* WORN[] = {"Prefabs/Items/FlagOfTheLion", "Prefabs/Items/AmuletOfGuarding", "Prefabs/Items/RingOfAccuracy",
                      "Prefabs/Items/BootsOfSwiftness"};
const char* CARRIED[] = {"Prefabs/Items/HealingPotion",      "Prefabs/Items/GreatHealingPotion",
                         "Prefabs/Items/PotionOfStrength",   "Prefabs/Items/StoneSkinPotion",
                         "Prefabs/Items/ResurrectionPotion", "Prefabs/Items/WarBanner",
                         "Prefabs/Items/LeatherBoots",       "Prefabs/Items/OrbOfWisdom"};

ItemInventory* Give(World& world, Inventory& bag, const std::string& path) {
    auto created = world.Instantiate(path, &bag.Object());
    if (!created) return nullptr;
    ItemInventory* item = (*created)->GetComponent<ItemInventory>();
    if (item) bag.Items.emplace_back(item);
    return item;
}
}  // namespace

static void BM_InitBonusEffectsOfAFullSquadAtTheDayChange(benchmark::State& state) {
    Log::SetMuted(true);
    RegisterGameComponents();
    auto roots = ContentSearch::Roots({});
    if (!roots) return state.SkipWithError("no content");
    WorldOptions options;
    options.ContentRoots = *roots;
    World world(options);
    if (!world.LoadSceneFromText(SCENE)) return state.SkipWithError("the scene cannot be loaded");
    world.Frame(1.0 / 60.0);
    SceneObject* hero = world.Find("hero");
    Inventory* bag = hero ? hero->GetComponent<Inventory>() : nullptr;
    UniteSquad* squad = hero ? UniteSquad::GetCurrentUniteSquad(hero) : nullptr;
    if (!bag || !squad) return state.SkipWithError("the hero has no bag or squad");
    for (const char* path : WORN) {
        ItemInventory* item = Give(world, *bag, path);
        if (!item || !bag->EquipItem(item)) return state.SkipWithError((std::string("cannot wear ") + path).c_str());
    }
    for (int i = 0; bag->Items.size() < static_cast<std::size_t>(Inventory::MAX_INVENTORY_COUNT); ++i)
        if (!Give(world, *bag, CARRIED[i % std::size(CARRIED)])) return state.SkipWithError("an item is missing");
    std::vector<UniteProperties*> units = squad->GetAllAliveUnites();
    if (units.size() != 6) return state.SkipWithError("the company is not six strong");
    // Two soldiers drink the potion of strength (a one-unit, one-day effect).
    for (UniteProperties* unit : {units[1], units[2]}) {
        ItemInventory* potion = Give(world, *bag, "Prefabs/Items/PotionOfStrength");
        if (!potion || !bag->UsePotion(potion, unit)) return state.SkipWithError("the potion does not work");
        bag->Items.pop_back();  // drunk: the empty bottle goes
        world.Destroy(&potion->Object());
    }
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);

    for (auto _ : state) {
        for (UniteProperties* unit : units) unit->Hp = 1;  // every Heal effect heals (six writes)
        for (UniteProperties* unit : units) unit->InitBonusEffects(true);
        benchmark::DoNotOptimize(units.front()->MaxCountUnites);
    }
    state.counters["units"] = static_cast<double>(units.size());
    state.counters["bag"] = static_cast<double>(bag->Items.size());
    state.counters["worn"] = static_cast<double>(bag->EquipedItems.size());
    state.counters["hero positions"] = static_cast<double>(units.front()->MaxCountUnites);
    ReportFrames(state);
}
BENCHMARK(BM_InitBonusEffectsOfAFullSquadAtTheDayChange)->Unit(benchmark::kMicrosecond);
