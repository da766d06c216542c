#pragma once

#include "missions/TriggeredAction.h"

class PlayerController;

// Hands a hero over to another player, with an optional effect; the next event starts at once. A
// hero handed to the human player is announced and leaves the selection alone (WelcomeHero).
class GoToPlayer : public TriggeredAction {
public:
    static constexpr const char* TYPE_NAME = "GoToPlayer";

    Ref<PlayerController> NewPlayerController;
    TemplateRef EffectPrefab;
    float EffectDelay = 0.0f;
    glm::vec3 Offset{0.0f};

    void Activate() override;
    static void DescribeFields(FieldTable<GoToPlayer>& table);
};
