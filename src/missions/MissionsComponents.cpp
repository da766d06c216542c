/*
 * Makes the component classes of missions, campaigns, dialogs and scripted events known to the
 * ComponentRegistry, with one Register call for each class and no state kept here.
 */
#include "missions/MissionsComponents.h"

#include "missions/ActivateDialog.h"
#include "missions/ActivateFailMission.h"
#include "missions/ActivateGoPoint.h"
#include "missions/ActivateHero.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/CaptureCastlesAction.h"
#include "missions/DialogAction.h"
#include "missions/DialogMessage.h"
#include "missions/GoToPlayer.h"
#include "missions/MissionController.h"
#include "missions/MustKillCharactersAction.h"
#include "missions/SimpleGetArtifactAction.h"
#include "missions/SurviveAction.h"
#include "missions/TriggerForAction.h"
#include "missions/TurnHero.h"
#include "skirmish/SkirmishAction.h"

#include "platform/ComponentRegistry.h"

// Register is given nothing but the class, so a new kind needs its header included above and a
// line of its own here. The bases BaseAction and TriggeredAction have no line; classes built on
// them, such as MustKillCharactersAction and GoToPlayer, are registered one by one.
void RegisterMissionsComponents() {
    ComponentRegistry::Register<MissionController>();
    ComponentRegistry::Register<Campaign>();
    ComponentRegistry::Register<CampaignsController>();
    ComponentRegistry::Register<CaptureCastlesAction>();
    ComponentRegistry::Register<MustKillCharactersAction>();
    ComponentRegistry::Register<SimpleGetArtifactAction>();
    ComponentRegistry::Register<SurviveAction>();
    ComponentRegistry::Register<DialogAction>();
    ComponentRegistry::Register<DialogMessage>();
    ComponentRegistry::Register<TriggerForAction>();
    ComponentRegistry::Register<ActivateDialog>();
    ComponentRegistry::Register<ActivateFailMission>();
    ComponentRegistry::Register<ActivateGoPoint>();
    ComponentRegistry::Register<ActivateHero>();
    ComponentRegistry::Register<GoToPlayer>();
    ComponentRegistry::Register<TurnHero>();
    ComponentRegistry::Register<SkirmishAction>();
}
