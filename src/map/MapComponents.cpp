/*
 * Lists the map's component types for the registry in one place, so that content can refer to them
 * once RegisterMapComponents has run.
 */
#include "map/MapComponents.h"

#include "map/AiHeroController.h"
#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "map/Item.h"
#include "map/JoystickController.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapGoldMine.h"
#include "map/MapShop.h"
#include "map/MapUnite.h"
#include "map/PointIndicator.h"
#include "map/Rotation.h"

#include "platform/ComponentRegistry.h"

// Must run before map content that uses these types is loaded. A new map component type needs its
// include above and a line here; the entries are kept in alphabetical order, which makes a missing
// one easy to spot.
void RegisterMapComponents() {
    ComponentRegistry::Register<AiHeroController>();
    ComponentRegistry::Register<CameraMove1>();
    ComponentRegistry::Register<DrawPath>();
    ComponentRegistry::Register<FogOfWar>();
    ComponentRegistry::Register<FogOfWarObject>();
    ComponentRegistry::Register<Item>();
    ComponentRegistry::Register<JoystickController>();
    ComponentRegistry::Register<MapCastle>();
    ComponentRegistry::Register<MapCatacombs>();
    ComponentRegistry::Register<MapGoldMine>();
    ComponentRegistry::Register<MapShop>();
    ComponentRegistry::Register<MapUnite>();
    ComponentRegistry::Register<PointIndicator>();
    ComponentRegistry::Register<Rotation>();
}
