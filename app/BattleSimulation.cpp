#include "BattleSimulation.h"

#include "ContentSearch.h"

#include "battle/BattleController.h"
#include "platform/Files.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

struct BattleSimulation::UnitStart {
    UniteProperties* Unit = nullptr;
    int Hp = 0;
    int MaxHp = 0;
    int Level = 0;
    int Experience = 0;
    UniteProperties::BattleUniteStates State{};
    int AttackBonus = 0;
    int AccuracyBonus = 0;
};

namespace {
Result<UniteSquad*> LoadSquad(World& world, const std::string& path, const char* role) {
    auto created = world.Instantiate(path, nullptr);
    if (!created)
        return Result<UniteSquad*>::Fail("squad " + std::string(role) + " \"" + path + "\": " + created.Error());
    UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(*created);
    if (!squad)
        return Result<UniteSquad*>::Fail("squad " + std::string(role) + " \"" + path + "\" holds no UniteSquad");
    squad->Init();
    if (squad->Unites.empty())
        return Result<UniteSquad*>::Fail("squad " + std::string(role) + " \"" + path + "\" has no units");
    return Result<UniteSquad*>::Ok(squad);
}
}  // namespace

BattleSimulation::~BattleSimulation() = default;

Result<std::unique_ptr<BattleSimulation>> BattleSimulation::Create(const std::string& squadA, const std::string& squadB,
                                                                   const std::vector<std::string>& contentDirs) {
    using R = Result<std::unique_ptr<BattleSimulation>>;
    auto roots = ContentSearch::Roots(contentDirs);
    if (!roots) return R::Fail(roots.Error());
    WorldOptions options;
    options.ContentRoots = *roots;
    std::unique_ptr<BattleSimulation> simulation(new BattleSimulation());
    simulation->_world = std::make_unique<World>(options);
    World& world = *simulation->_world;
    auto a = LoadSquad(world, squadA, "A");
    if (!a) return R::Fail(a.Error());
    auto b = LoadSquad(world, squadB, "B");
    if (!b) return R::Fail(b.Error());
    simulation->_squadA = *a;
    simulation->_squadB = *b;
    SceneObject* battleObject = world.CreateObject("Battle");
    simulation->_battle = battleObject->AddComponent<BattleController>();
    simulation->_battle->Team1 = *a;
    simulation->_battle->Team2 = *b;
    for (UniteSquad* squad : {*a, *b}) {
        for (const auto& ref : squad->Unites) {
            UniteProperties* unit = ref.Get();
            simulation->_starts.push_back({unit, unit->Hp, unit->MaxHp, unit->Level, unit->Experience,
                                           unit->BattleUniteState, unit->AttackBonusEffectValue,
                                           unit->AccuracyBonusEffectValue});
        }
    }
    return R::Ok(std::move(simulation));
}

void BattleSimulation::Restore() {
    for (const UnitStart& start : _starts) {
        UniteProperties* unit = start.Unit;
        unit->Hp = start.Hp;
        unit->MaxHp = start.MaxHp;
        unit->Level = start.Level;
        unit->Experience = start.Experience;
        unit->BattleUniteState = start.State;
        unit->AttackBonusEffectValue = start.AttackBonus;
        unit->AccuracyBonusEffectValue = start.AccuracyBonus;
        unit->GettedAttacks.clear();
        unit->ClearUsedShields();
    }
}

int BattleSimulation::FightOne() {
    Restore();
    _battle->StartBattle(nullptr);
    _battle->RunPendingSteps();
    return _battle->UnitTurns();
}

BattleSimulation::Report BattleSimulation::Run(int count, std::uint64_t seed) {
    Random::Seed(seed);
    Random::ClearForced();
    Report report;
    report.Count = count;
    double turns = 0.0, hpA = 0.0, hpB = 0.0;
    for (int i = 0; i < count; ++i) {
        turns += FightOne();
        const auto& result = _battle->LastResult();
        if (_battle->BattleState != BattleController::BattleStates::End || result.Stalemate)
            ++report.Undecided;
        else if (result.Winner == _squadA)
            ++report.WinsA;
        else
            ++report.WinsB;
        for (const auto& unit : _squadA->Unites) hpA += std::max(0, unit->Hp);
        for (const auto& unit : _squadB->Unites) hpB += std::max(0, unit->Hp);
    }
    if (count > 0) {
        report.AverageUnitTurns = turns / count;
        report.AverageHpLeftA = hpA / count;
        report.AverageHpLeftB = hpB / count;
    }
    return report;
}

std::string BattleSimulation::ToJson(const Report& report) {
    JsonWriter json;
    json.BeginObject();
    json.Field("count", report.Count);
    json.Field("winsA", report.WinsA);
    json.Field("winsB", report.WinsB);
    json.Field("undecided", report.Undecided);
    json.Field("averageUnitTurns", report.AverageUnitTurns);
    json.Field("averageHpLeftA", report.AverageHpLeftA);
    json.Field("averageHpLeftB", report.AverageHpLeftB);
    json.EndObject();
    return json.Text() + "\n";
}

Result<void> BattleSimulation::WriteReport(const Report& report, const std::string& path) {
    return Files::WriteAtomically(path, ToJson(report));
}
