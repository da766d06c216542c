#include "units/UniteSquad.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void UniteSquad::Awake() {
    Id = Guid::NewGuid();
    Init();
}

void UniteSquad::Init() {
    for (auto& line : Lines)
        for (auto& cell : line) cell.Reset();
    Unites.clear();
    for (UniteProperties* unit : Object().GetComponentsInChildren<UniteProperties>(false)) {
        if (unit->Object().IsDestroying()) continue;
        Unites.emplace_back(unit);
        if (unit->Line >= 0 && unit->Line < COUNT_LINES && unit->Position >= 0 &&
            unit->Position < MAX_COUNT_UNITES_IN_LINE) {
            Lines[unit->Line][unit->Position] = unit;
        } else {
            Log::Warning("squad \"" + Object().Name + "\": unit \"" + unit->Object().Name + "\" stands at line " +
                         std::to_string(unit->Line) + ", position " + std::to_string(unit->Position) +
                         ", outside the 2 x 3 grid; it is left out of the grid");
        }
        if (unit->IsHero) Hero = unit;
        unit->SetCurrentUniteSquad(this);
    }
}

void UniteSquad::Init(double delay) {
    GetWorld().After(*this, delay, [this] { Init(); });
}

bool UniteSquad::IsAlive(bool really) const {
    for (const auto& unit : Unites)
        if (unit && unit->IsAlive(really)) return true;
    return false;
}

bool UniteSquad::HasFullHp() const {
    for (const auto& unit : Unites)
        if (unit && unit->Hp != unit->MaxHp) return false;
    return true;
}

std::vector<UniteProperties*> UniteSquad::GetAllAliveUnites() const {
    std::vector<UniteProperties*> alive;
    for (const auto& unit : Unites)
        if (unit && unit->IsAlive(false)) alive.push_back(unit.Get());
    return alive;
}

std::vector<UniteProperties*> UniteSquad::GetAllDeadUnites() const {
    std::vector<UniteProperties*> dead;
    for (const auto& unit : Unites)
        if (unit && !unit->IsAlive(false)) dead.push_back(unit.Get());
    return dead;
}

UniteSquad* UniteSquad::GetCurrentUniteSquad(const SceneObject* object) {
    return object ? object->GetComponentInChildren<UniteSquad>(true) : nullptr;
}

void UniteSquad::DescribeFields(FieldTable<UniteSquad>& table) {
    table.Field("InCastle", &UniteSquad::InCastle).Field("MaxCountUnites", &UniteSquad::MaxCountUnites);
}

BANNERET_COMPONENT(UniteSquad);
