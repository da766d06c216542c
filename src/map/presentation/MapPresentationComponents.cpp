/*
 * Registers the map's presentation components by type, so a new component of this kind needs its
 * own line here before the content loader can create it.
 */
#include "map/presentation/MapPresentationComponents.h"

#include "map/presentation/BattlePromptController.h"
#include "map/presentation/MapCatacomsInfo.h"
#include "map/presentation/MapSquadInfoController.h"
#include "map/presentation/Minimap.h"

#include "platform/ComponentRegistry.h"

void RegisterMapPresentationComponents() {
    ComponentRegistry::Register<BattlePromptController>();
    ComponentRegistry::Register<MapCatacomsInfo>();
    ComponentRegistry::Register<MapSquadInfoController>();
    ComponentRegistry::Register<Minimap>();
}
