/*
 * Hands the component types of the battle screen to ComponentRegistry one by one, so that content
 * naming them can be loaded.
 */
#include "battle/presentation/BattlePresentationComponents.h"

#include "battle/presentation/Arrow.h"
#include "battle/presentation/BattleCanvasController.h"
#include "battle/presentation/BattleSpeedButton.h"
#include "battle/presentation/BattleView.h"
#include "battle/presentation/SpellEffectMotion.h"
#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/UiUniteIndication.h"
#include "battle/presentation/VisualUniteController.h"

#include "platform/ComponentRegistry.h"

// A new component of the battle screen needs its own line here and its header above. The lines
// follow the alphabet, and none uses the result of another.
void RegisterBattlePresentationComponents() {
    ComponentRegistry::Register<Arrow>();
    ComponentRegistry::Register<BattleCanvasController>();
    ComponentRegistry::Register<BattleSpeedButton>();
    ComponentRegistry::Register<BattleView>();
    ComponentRegistry::Register<SpellEffectMotion>();
    ComponentRegistry::Register<UiUniteBattlePanel>();
    ComponentRegistry::Register<UiUniteIndication>();
    ComponentRegistry::Register<VisualUniteController>();
}
