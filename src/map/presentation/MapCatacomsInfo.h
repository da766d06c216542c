#pragma once

#include "map/presentation/MapScreenLabel.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class MapCatacombs;

// The label floating over explored catacombs the human player targets, LABEL_HEIGHT pixels
// above them.
class MapCatacomsInfo : public MapScreenLabel {
public:
    static constexpr const char* TYPE_NAME = "MapCatacomsInfo";
    static constexpr float LABEL_HEIGHT = 65.0f;  // pixels at the reference height of 720

    // The label of the running scene (shown or hidden), or none.
    static MapCatacomsInfo* Current();

    MapCatacombs* Target() const { return _target.Get(); }
    // Hides the label unless TryActivate succeeds for the new target (none included).
    void SetTarget(MapCatacombs* target);
    // Shows the label only for catacombs whose guards are all dead; true when shown.
    bool TryActivate();
    void Dectivate();

    void LateTick(float dt) override;
    static void DescribeFields(FieldTable<MapCatacomsInfo>& table);

private:
    Ref<MapCatacombs> _target;
};
