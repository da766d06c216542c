#pragma once

#include "missions/TriggeredAction.h"

class PlayerController;
class SceneObject;

// Sends a hero to a point; the trigger's next event starts when the hero stands there.
class ActivateGoPoint : public TriggeredAction {
public:
    static constexpr const char* TYPE_NAME = "ActivateGoPoint";

    Ref<SceneObject> PointToGo;
    bool NeedsToDeactivateColliderInStart = false;
    bool NeedsToDeactivateColliderInEnd = false;
    bool NextPlayerExecute = false;    // the hero's player goes on with its turn on arrival
    bool NeedsNextIfHeroDead = false;  // without a hero the next event starts at once
    Ref<::PlayerController> PlayerController;
    int HeroIndex = 0;  // the hero's MainControllerIndex, when DrawPath is left empty

    void Activate() override;
    // The arrival test, while the event runs.
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<ActivateGoPoint>& table);
};
