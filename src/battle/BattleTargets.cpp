// Target selection and the automatic choice among the targets.
//
// Units acting on their own squad reach every living unit (healing, buffs, redemption) or the
// dead whose cell is free (resurrection). Ranged units reach every living enemy. A close-range
// fighter reaches the enemy front within one column of its position, the back line through an
// opened column, and enemy close-range fighters that stepped forward; behind a living comrade
// it only reaches a close-range enemy in a neighbouring column its own side has left open.
// Lines and positions are the squads' own, never the cells figures have advanced into.
#include "battle/BattleController.h"

#include "battle/BattlePosition.h"
#include "platform/Random.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
bool Alive(const UniteProperties* unit) { return unit && unit->IsAlive(false); }
bool AliveMelee(const UniteProperties* unit) { return Alive(unit) && unit->IsCloseFighter(); }
double HpRatio(const UniteProperties* unit) {
    return unit->MaxHp > 0 ? static_cast<double>(unit->Hp) / static_cast<double>(unit->MaxHp) : 1.0;
}
}  // namespace

void BattleController::AddTarget(UniteProperties* unit) {
    if (unit && std::find(CurrentAvailableTargets.begin(), CurrentAvailableTargets.end(), unit) ==
                    CurrentAvailableTargets.end())
        CurrentAvailableTargets.push_back(unit);
}

void BattleController::AddAliveTargets(const UniteSquad& squad) {
    _scratch.clear();
    squad.GetAllAliveUnites(_scratch);
    for (UniteProperties* each : _scratch) AddTarget(each);
}

bool BattleController::AddAliveTargetsAround(int lineIndex, const UniteSquad& enemy, int position) {
    bool any = false;
    for (int column = std::max(0, position - 1); column <= std::min(2, position + 1); ++column) {
        UniteProperties* unit = enemy.Lines[lineIndex][column].Get();
        if (!Alive(unit)) continue;
        AddTarget(unit);
        any = true;
    }
    return any;
}

void BattleController::AddLineTargets(int lineIndex, UniteSquad& enemy, int position) {
    if (!AddAliveTargetsAround(lineIndex, enemy, position)) AddTarget(enemy.FirstAliveInLine(lineIndex));
}

void BattleController::AddLineTargetsInSecondLine(UniteSquad& enemy, int position) {
    if (AddAliveTargetsAround(1, enemy, position)) return;
    UniteProperties* first = enemy.FirstAliveInLine(1);
    if (first && first->Position != 1 && !Alive(enemy.Lines[0][1].Get())) AddTarget(first);
}

bool BattleController::GetTargetForSecondLineUnitByIndex(UniteProperties& /*unit*/, int positionIndex,
                                                         UniteSquad& own, UniteSquad& enemy) {
    if (Alive(own.Lines[0][positionIndex].Get())) return false;
    if (AliveMelee(own.Lines[1][positionIndex].Get())) return false;
    for (int line = 0; line < 2; ++line) {
        UniteProperties* unit = enemy.Lines[line][positionIndex].Get();
        if (!AliveMelee(unit)) continue;
        std::size_t before = CurrentAvailableTargets.size();
        AddTarget(unit);
        return CurrentAvailableTargets.size() > before;
    }
    return false;
}

void BattleController::AddResurrectionTargets(UniteSquad& own) {
    _scratch.clear();
    own.GetAllDeadUnites(_scratch);
    for (UniteProperties* dead : _scratch) {
        BattlePosition* cell = dead->LastBattlePosition.Get();
        if (!cell) continue;
        UniteProperties* standing = cell->CurrentUnite.Get();
        if (standing && standing->IsAlive(true)) continue;
        cell->CurrentUnite = dead;
        cell->SetShown(true);
        if (_shown) _presenter->CellShown(*cell, true);
        AddTarget(dead);
    }
}

const std::vector<UniteProperties*>& BattleController::GetAvailableTargets2(UniteSquad*& targetUniteSquad) {
    CurrentAvailableTargets.clear();
    targetUniteSquad = nullptr;
    UniteProperties* unit = _currentUnite.Get();
    if (!unit) return CurrentAvailableTargets;
    UniteSquad* own = unit->CurrentUniteSquad();
    UniteSquad* team1 = Team1.Get();
    UniteSquad* team2 = Team2.Get();
    if (!own || (own != team1 && own != team2)) return CurrentAvailableTargets;

    if (unit->TargetType == UniteProperties::TargetTypes::MyOwn) {
        targetUniteSquad = own;
        for (const auto& ref : unit->Attacks) {
            Attack* attack = ref.Get();
            if (!attack) continue;
            switch (attack->EffectType) {
                case Attack::EffectTypes::Healing:
                case Attack::EffectTypes::Buf:
                case Attack::EffectTypes::Redemption: AddAliveTargets(*own); break;
                case Attack::EffectTypes::Resurrection: AddResurrectionTargets(*own); break;
                default: break;
            }
        }
        return CurrentAvailableTargets;
    }

    UniteSquad* enemy = own == team1 ? team2 : team1;
    targetUniteSquad = enemy;
    if (!enemy) return CurrentAvailableTargets;
    if (unit->DamageAreaType == UniteProperties::DamageAreaTypes::All) {
        AddAliveTargets(*enemy);
        return CurrentAvailableTargets;
    }
    const int p = std::clamp(unit->Position, 0, 2);
    if (unit->Line == 0 || !Alive(own->Lines[0][p].Get())) {
        if (enemy->FirstAliveInLine(0)) AddLineTargets(0, *enemy, p);
        if (!Alive(enemy->Lines[0][p].Get()) && !AliveMelee(enemy->Lines[1][p].Get()) && enemy->FirstAliveInLine(1))
            AddLineTargetsInSecondLine(*enemy, p);
        for (int column = std::max(0, p - 1); column <= std::min(2, p + 1); ++column)
            if (!Alive(enemy->Lines[0][column].Get()) && AliveMelee(enemy->Lines[1][column].Get()))
                AddTarget(enemy->Lines[1][column].Get());
        return CurrentAvailableTargets;
    }
    if (p - 1 >= 0) GetTargetForSecondLineUnitByIndex(*unit, p - 1, *own, *enemy);
    if (p + 1 <= 2 && !GetTargetForSecondLineUnitByIndex(*unit, p + 1, *own, *enemy) && p + 2 <= 2)
        GetTargetForSecondLineUnitByIndex(*unit, p + 2, *own, *enemy);
    return CurrentAvailableTargets;
}

UniteProperties* BattleController::ChooseAutoTarget() {
    UniteProperties* unit = _currentUnite.Get();
    if (!unit || CurrentAvailableTargets.empty()) return nullptr;
    Attack* main = unit->MainAttack();
    Attack::EffectTypes type = main ? main->EffectType : Attack::EffectTypes::InstantDamage;
    const auto& targets = CurrentAvailableTargets;
    switch (type) {
        case Attack::EffectTypes::Buf:
        case Attack::EffectTypes::Debuf: {
            int best = targets.front()->GetAttack();
            for (UniteProperties* each : targets) best = std::max(best, each->GetAttack());
            _scratch.clear();
            for (UniteProperties* each : targets)
                if (each->GetAttack() == best) _scratch.push_back(each);
            if (_scratch.size() == 1) return _scratch.front();
            return _scratch[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_scratch.size())))];
        }
        case Attack::EffectTypes::Resurrection:
            for (UniteProperties* each : targets)
                if (each->Hp == 0) return each;
            [[fallthrough]];
        case Attack::EffectTypes::Healing: {
            UniteProperties* chosen = targets.front();
            for (UniteProperties* each : targets)
                if (HpRatio(each) < HpRatio(chosen)) chosen = each;
            return chosen;
        }
        default: {
            UniteProperties* chosen = targets.front();
            for (UniteProperties* each : targets)
                if (each->Hp < chosen->Hp) chosen = each;
            return chosen;
        }
    }
}
