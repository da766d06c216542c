/*
 * Gathers the component registration of the platform layer and the game's modules behind one call,
 * in a fixed order and without state of its own. A new module with component types needs its
 * registration called here too, or programs relying on this function would lack them.
 */
#include "GameComponents.h"

#include "battle/BattleComponents.h"
#include "battle/presentation/BattlePresentationComponents.h"
#include "items/ItemsComponents.h"
#include "localization/LocalizationComponents.h"
#include "map/MapComponents.h"
#include "map/presentation/MapPresentationComponents.h"
#include "missions/MissionsComponents.h"
#include "platform/PlatformComponents.h"
#include "screens/ScreensComponents.h"
#include "turns/TurnsComponents.h"
#include "units/UnitsComponents.h"

void RegisterGameComponents() {
    RegisterPlatformComponents();
    // Rules
    RegisterUnitsComponents();
    RegisterItemsComponents();
    RegisterBattleComponents();
    // Adventure
    RegisterTurnsComponents();
    RegisterMapComponents();
    RegisterLocalizationComponents();
    RegisterMissionsComponents();
    // Interface
    RegisterScreensComponents();
    RegisterBattlePresentationComponents();
    RegisterMapPresentationComponents();
}
