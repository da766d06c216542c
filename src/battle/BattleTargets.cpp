// Target selection and the automatic choice among the targets.
//
// Units acting on their own squad reach every living unit (healing, buffs, redemption) or the
// dead whose cell is free (resurrection). Ranged units reach every living enemy. A close-range
// fighter reaches the enemy front within one column of its position, the back line through an
// opened column, and enemy close-range fighters that stepped forward; behind a living comrade
// it only reaches a close-range enemy in a neighbouring column its own side has left open.
// Lines and positions are the squads' own, never the cells figures have advanced into.
#include "battle/BattleTargets.h"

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

// The targets of one Find: the list being filled and a scratch buffer.
class Collector {
public:
    Collector(std::vector<UniteProperties*>& targets, std::vector<UniteProperties*>& scratch)
        : _targets(targets), _scratch(scratch) {}

    // Adds a unit not yet among the targets; false when it was there already (or none).
    bool Add(UniteProperties* unit) {
        if (!unit || std::find(_targets.begin(), _targets.end(), unit) != _targets.end()) return false;
        _targets.push_back(unit);
        return true;
    }

    // Every living unit of the squad.
    void AddAlive(const UniteSquad& squad) {
        _scratch.clear();
        squad.GetAllAliveUnites(_scratch);
        for (UniteProperties* each : _scratch) Add(each);
    }

    // The living units of the line within one column of the position; true when there are any.
    bool AddAliveAround(int lineIndex, const UniteSquad& enemy, int position) {
        bool any = false;
        for (int column = std::max(0, position - 1); column <= std::min(2, position + 1); ++column) {
            UniteProperties* unit = enemy.Lines[lineIndex][column].Get();
            if (!Alive(unit)) continue;
            Add(unit);
            any = true;
        }
        return any;
    }

    void AddLine(int lineIndex, const UniteSquad& enemy, int position) {
        if (!AddAliveAround(lineIndex, enemy, position)) Add(enemy.FirstAliveInLine(lineIndex));
    }

    void AddSecondLine(const UniteSquad& enemy, int position) {
        if (AddAliveAround(1, enemy, position)) return;
        UniteProperties* first = enemy.FirstAliveInLine(1);
        if (first && first->Position != 1 && !Alive(enemy.Lines[0][1].Get())) Add(first);
    }

    // A unit behind a living comrade reaches a close-range enemy in column positionIndex when its
    // own side has left that column open; true when one was added.
    bool AddFromBehind(int positionIndex, const UniteSquad& own, const UniteSquad& enemy) {
        if (Alive(own.Lines[0][positionIndex].Get())) return false;
        if (AliveMelee(own.Lines[1][positionIndex].Get())) return false;
        for (int line = 0; line < 2; ++line) {
            UniteProperties* unit = enemy.Lines[line][positionIndex].Get();
            if (AliveMelee(unit)) return Add(unit);
        }
        return false;
    }

    void AddResurrection(const UniteSquad& own) {
        _scratch.clear();
        own.GetAllDeadUnites(_scratch);
        for (UniteProperties* dead : _scratch) {
            BattlePosition* cell = dead->LastBattlePosition.Get();
            if (!cell) continue;
            UniteProperties* standing = cell->CurrentUnite.Get();
            if (standing && standing->IsAlive(true)) continue;
            Add(dead);
        }
    }

private:
    std::vector<UniteProperties*>& _targets;
    std::vector<UniteProperties*>& _scratch;
};
}  // namespace

BattleTargets::BattleTargets() { _scratch.reserve(UniteSquad::MAX_COUNT_UNITES * 2); }

UniteSquad* BattleTargets::Find(UniteProperties& unit, UniteSquad* team1, UniteSquad* team2,
                                std::vector<UniteProperties*>& targets) {
    targets.clear();
    UniteSquad* own = unit.CurrentUniteSquad();
    if (!own || (own != team1 && own != team2)) return nullptr;
    Collector collect(targets, _scratch);

    if (unit.TargetType == UniteProperties::TargetTypes::MyOwn) {
        for (const auto& ref : unit.Attacks) {
            Attack* attack = ref.Get();
            if (!attack) continue;
            switch (attack->EffectType) {
                case Attack::EffectTypes::Healing:
                case Attack::EffectTypes::Buf:
                case Attack::EffectTypes::Redemption: collect.AddAlive(*own); break;
                case Attack::EffectTypes::Resurrection: collect.AddResurrection(*own); break;
                default: break;
            }
        }
        return own;
    }

    UniteSquad* enemy = own == team1 ? team2 : team1;
    if (!enemy) return nullptr;
    if (unit.DamageAreaType == UniteProperties::DamageAreaTypes::All) {
        collect.AddAlive(*enemy);
        return enemy;
    }
    const int p = std::clamp(unit.Position, 0, 2);
    if (unit.Line == 0 || !Alive(own->Lines[0][p].Get())) {
        if (enemy->FirstAliveInLine(0)) collect.AddLine(0, *enemy, p);
        if (!Alive(enemy->Lines[0][p].Get()) && !AliveMelee(enemy->Lines[1][p].Get()) && enemy->FirstAliveInLine(1))
            collect.AddSecondLine(*enemy, p);
        for (int column = std::max(0, p - 1); column <= std::min(2, p + 1); ++column)
            if (!Alive(enemy->Lines[0][column].Get()) && AliveMelee(enemy->Lines[1][column].Get()))
                collect.Add(enemy->Lines[1][column].Get());
        return enemy;
    }
    if (p - 1 >= 0) collect.AddFromBehind(p - 1, *own, *enemy);
    if (p + 1 <= 2 && !collect.AddFromBehind(p + 1, *own, *enemy) && p + 2 <= 2)
        collect.AddFromBehind(p + 2, *own, *enemy);
    return enemy;
}

UniteProperties* BattleTargets::ChooseAuto(const UniteProperties& unit, const std::vector<UniteProperties*>& targets) {
    if (targets.empty()) return nullptr;
    Attack* main = unit.MainAttack();
    Attack::EffectTypes type = main ? main->EffectType : Attack::EffectTypes::InstantDamage;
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
