#pragma once

#include "missions/BaseAction.h"

class Item;

// Collect items: done when as many marked items were picked up as NeedItems lists.
class SimpleGetArtifactAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "SimpleGetArtifactAction";

    std::vector<Ref<Item>> NeedItems;
    std::vector<Ref<Item>> GettedItems;

    // Marks the needed items.
    void Init(MissionController* owner) override;
    bool IsTriggerToNextSequentialAction() override { return Check(); }
    // GettedItems holds at least as many entries as NeedItems.
    bool Check() const;
    // A marked map item on `something` is counted; when enough are, the mission advances at once.
    void ExecuteSomething(SceneObject* something) override;
    // Counts the map item on `item`, marked or not (a pick-up while another action is current).
    void CountItem(SceneObject& item);

    void Awake() override;
    static void DescribeFields(FieldTable<SimpleGetArtifactAction>& table);
};
