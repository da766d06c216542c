/*
 * Tracks which of a mission's needed items have been picked up and moves the mission on when the
 * last one is found. Both ways in, ExecuteSomething and CountItem, go through Record, which alone
 * appends to GettedItems. Only ExecuteSomething then asks Check whether to advance.
 */
#include "missions/SimpleGetArtifactAction.h"

#include "map/MapCastle.h"

#include "missions/TriggerForAction.h"

#include "units/UniteSquad.h"

#include "map/Item.h"
#include "missions/MissionController.h"
#include "platform/SceneObject.h"

#include <algorithm>

void SimpleGetArtifactAction::Awake() { Id = Guid::NewGuid(); }

void SimpleGetArtifactAction::Init(MissionController* owner) {
    BaseAction::Init(owner);
    for (const Ref<Item>& item : NeedItems)
        if (item) MarkTarget(*item, true);
}

bool SimpleGetArtifactAction::IsNeeded(const Item* item) const {
    return item && std::find(NeedItems.begin(), NeedItems.end(), item) != NeedItems.end();
}

bool SimpleGetArtifactAction::Check() const {
    // Every needed item must have been found; other finds (a save may still list some) do not count.
    for (const Ref<Item>& needed : NeedItems)
        if (std::find(GettedItems.begin(), GettedItems.end(), needed) == GettedItems.end()) return false;
    // An empty NeedItems also ends here, so such an action counts as done from the start.
    return true;
}

bool SimpleGetArtifactAction::Record(SceneObject* something) {
    Item* item = something ? something->GetComponent<Item>() : nullptr;
    // One find counts once, however often the hero stands on the pile again.
    if (!IsNeeded(item) || std::find(GettedItems.begin(), GettedItems.end(), item) != GettedItems.end()) return false;
    GettedItems.emplace_back(item);
    return true;
}

void SimpleGetArtifactAction::ExecuteSomething(SceneObject* something) {
    // A repeated or unneeded find stops here and cannot advance the mission a second time.
    if (!Record(something)) return;
    MissionController* owner = _owner.Get();
    // The mission moves on only while this action is the current one, so an early find is kept
    // without skipping another action.
    if (Check() && owner && !owner->IsWon() && owner->GetCurrentSequentialAction() == this)
        owner->NextSequentialAction();
}

void SimpleGetArtifactAction::CountItem(SceneObject& something) { Record(&something); }

void SimpleGetArtifactAction::DescribeFields(FieldTable<SimpleGetArtifactAction>& table) {
    BaseAction::DescribeFields(table);
    table.Field("NeedItems", &SimpleGetArtifactAction::NeedItems)
        .Field("GettedItems", &SimpleGetArtifactAction::GettedItems);
}
