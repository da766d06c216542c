#pragma once

#include "missions/BaseAction.h"

// Destroy squads: done when no listed squad that still exists is alive.
class MustKillCharactersAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "MustKillCharactersAction";

    std::vector<Ref<UniteSquad>> MustKillCharacters;

    // Marks the neutral map squads and the heroes that carry the listed squads.
    void Init(MissionController* owner) override;
    bool IsTriggerToNextSequentialAction() override;

    static void DescribeFields(FieldTable<MustKillCharactersAction>& table);
};
