#include "units/UniteProperties.h"

#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "units/UniteSquad.h"

bool UniteProperties::IsAlive(bool really) const {
    if (really) return Hp > 0;
    return Hp > 0 && BattleUniteState != BattleUniteStates::LiveBattle;
}

bool UniteProperties::IsAliveAndNotLiveBattle() const {
    return Hp > 0 && BattleUniteState != BattleUniteStates::StepBack &&
           BattleUniteState != BattleUniteStates::LiveBattle;
}

UniteSquad* UniteProperties::CurrentUniteSquad() {
    if (!_currentUniteSquad) _currentUniteSquad = GetComponentInParent<UniteSquad>();
    return _currentUniteSquad.Get();
}

void UniteProperties::Awake() { Id = Guid::NewGuid(); }

void UniteProperties::DescribeFields(FieldTable<UniteProperties>& table) {
    table.Field("IsHero", &UniteProperties::IsHero)
        .Field("Level", &UniteProperties::Level)
        .Field("MinLevel", &UniteProperties::MinLevel)
        .Field("Name", &UniteProperties::Name)
        .Field("Hp", &UniteProperties::Hp)
        .Field("MaxHp", &UniteProperties::MaxHp)
        .Field("IsGiant", &UniteProperties::IsGiant)
        .Field("Line", &UniteProperties::Line)
        .Field("Position", &UniteProperties::Position)
        .Enum("BattleUniteState", &UniteProperties::BattleUniteState,
              {{"Defense", BattleUniteStates::Defense},
               {"Attack", BattleUniteStates::Attack},
               {"Wait", BattleUniteStates::Wait},
               {"StepBack", BattleUniteStates::StepBack},
               {"LiveBattle", BattleUniteStates::LiveBattle}})
        .Field("UniteSpritePath", &UniteProperties::UniteSpritePath);
}

BANNERET_COMPONENT(UniteProperties);
