/*
 * Collects picked-up items in GettedItems and compares its size with NeedItems. Finds reach it in
 * two ways: ExecuteSomething while the action is current, which can advance the mission, and
 * CountItem otherwise, which only records.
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

// Only the numbers are compared: with two needed items, two different marked items complete the
// action even if neither is listed. An empty NeedItems is complete from the start.
bool SimpleGetArtifactAction::Check() const { return GettedItems.size() >= NeedItems.size(); }

void SimpleGetArtifactAction::ExecuteSomething(SceneObject* something) {
    Item* item = something ? something->GetComponent<Item>() : nullptr;
    if (!item || !item->ForAction) return;
    // One find counts once, however often the hero stands on the pile again.
    if (std::find(GettedItems.begin(), GettedItems.end(), item) != GettedItems.end()) return;
    GettedItems.emplace_back(item);
    MissionController* owner = _owner.Get();
    // The IsWon test is needed because GetCurrentSequentialAction still returns the last action
    // after the win; without it a further find would push the index on and report the win again.
    if (Check() && owner && !owner->IsWon() && owner->GetCurrentSequentialAction() == this)
        owner->NextSequentialAction();
}

void SimpleGetArtifactAction::CountItem(SceneObject& something) {
    Item* item = something.GetComponent<Item>();
    if (!item || std::find(GettedItems.begin(), GettedItems.end(), item) != GettedItems.end()) return;
    GettedItems.emplace_back(item);
}

void SimpleGetArtifactAction::DescribeFields(FieldTable<SimpleGetArtifactAction>& table) {
    BaseAction::DescribeFields(table);
    table.Field("NeedItems", &SimpleGetArtifactAction::NeedItems)
        .Field("GettedItems", &SimpleGetArtifactAction::GettedItems);
}
