/*
 * Enters six unit component types in ComponentRegistry, one Register call for each; a further type
 * needs its own call here and the include that defines it.
 */
#include "units/UnitsComponents.h"

#include "units/Attack.h"
#include "units/CareerUniteStage.h"
#include "units/HireHeroSquadInfo.h"
#include "units/RaceOfUnites.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include "platform/ComponentRegistry.h"

void RegisterUnitsComponents() {
    ComponentRegistry::Register<Attack>();
    ComponentRegistry::Register<CareerUniteStage>();
    ComponentRegistry::Register<HireHeroSquadInfo>();
    ComponentRegistry::Register<RaceOfUnites>();
    ComponentRegistry::Register<UniteProperties>();
    ComponentRegistry::Register<UniteSquad>();
}
