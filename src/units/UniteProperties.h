#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <string>

class UniteSquad;

// One unit of a squad: a hero or an ordinary soldier. The unit lives inside its squad's
// scene object; its squad is the nearest UniteSquad above it.
class UniteProperties : public Component {
public:
    static constexpr const char* TYPE_NAME = "UniteProperties";

    // Stored integers; LiveBattle marks a unit that has left the battle.
    enum class BattleUniteStates { Defense = 1, Attack = 2, Wait = 3, StepBack = 4, LiveBattle = 5 };

    Guid Id;
    bool IsHero = false;  // the leader of its squad
    int Level = 1;
    int MinLevel = 1;
    std::string Name;
    int Hp = 100;  // 0 or less: dead
    int MaxHp = 100;
    bool IsGiant = false;  // fills a first-line position and the second-line position behind it
    int Line = 0;          // 0 first line, 1 second line
    int Position = 0;      // 0..2 within the line
    BattleUniteStates BattleUniteState = BattleUniteStates::Attack;
    std::string UniteSpritePath;  // resource path of the portrait

    // really: hit points above 0; otherwise also still in the battle (not LiveBattle).
    bool IsAlive(bool really) const;
    // Hit points above 0 and neither stepping out of the battle nor gone from it.
    bool IsAliveAndNotLiveBattle() const;

    // The nearest squad above the unit, looked up on first use; none when the unit stands alone.
    UniteSquad* CurrentUniteSquad();
    void SetCurrentUniteSquad(UniteSquad* squad) { _currentUniteSquad = squad; }

    void Awake() override;
    static void DescribeFields(FieldTable<UniteProperties>& table);

private:
    Ref<UniteSquad> _currentUniteSquad;
};
