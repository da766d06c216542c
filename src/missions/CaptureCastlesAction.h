#pragma once

#include "missions/BaseAction.h"

class MapCastle;

// Capture castles: done when every listed castle belongs to the human player.
class CaptureCastlesAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "CaptureCastlesAction";

    std::vector<Ref<MapCastle>> CastlesForCapture;

    // Marks the castles the human player does not own yet; the owned ones show no marker.
    void Init(MissionController* owner) override;
    bool IsTriggerToNextSequentialAction() override;

    static void DescribeFields(FieldTable<CaptureCastlesAction>& table);
};
