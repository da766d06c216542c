#pragma once

#include "missions/TriggeredAction.h"

class PlayerController;

// Brings a hero into play: the camera follows it, a hidden hero appears after a delay and may
// change player, with an optional effect. A hero that joins the human player is announced on the
// message line and leaves the player's selection as it was; a computer player's is selected.
class ActivateHero : public TriggeredAction {
public:
    static constexpr const char* TYPE_NAME = "ActivateHero";

    bool NeedsToAddToPriorityTargets = false;  // the hero hunts the hero that fired the trigger
    Ref<PlayerController> NewPlayerController;
    TemplateRef EffectPrefab;
    float EffectDelay = 0.0f;
    glm::vec3 Offset{0.0f};
    float HeroActivateDelay = 0.0f;
    bool NeedsActivate = false;  // the hero is no longer held back

    // Without a hero the trigger's queue stops here; a hidden hero holds it for HeroActivateDelay.
    void Activate() override;
    static void DescribeFields(FieldTable<ActivateHero>& table);

private:
    void Finish(::DrawPath& hero);
};
