#pragma once

#include "missions/BaseAction.h"

class Item;

// Collect items: done when every item NeedItems lists has been picked up, whenever that was (an
// item found before the action became current counts too). Other finds never count.
class SimpleGetArtifactAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "SimpleGetArtifactAction";

    std::vector<Ref<Item>> NeedItems;
    std::vector<Ref<Item>> GettedItems;

    // Marks the needed items.
    void Init(MissionController* owner) override;
    bool IsTriggerToNextSequentialAction() override { return Check(); }
    // Every item of NeedItems is in GettedItems.
    bool Check() const;
    // A needed map item on `something` is counted; when all are, the mission advances at once.
    void ExecuteSomething(SceneObject* something) override;
    // Counts the map item on `item` when it is a needed one (a pick-up while another action is
    // current); nothing advances.
    void CountItem(SceneObject& item);

    void Awake() override;
    static void DescribeFields(FieldTable<SimpleGetArtifactAction>& table);

private:
    bool IsNeeded(const Item* item) const;
    // Appends the needed map item on `something` found for the first time; true when it did.
    bool Record(SceneObject* something);
};
