#pragma once

#include "map/presentation/MapScreenLabel.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class MapUnite;
class Text;

// The label floating over the neutral squad the human player targets, LABEL_HEIGHT pixels above
// it, naming the squad; its button opens the squad preview.
class MapSquadInfoController : public MapScreenLabel {
public:
    static constexpr const char* TYPE_NAME = "MapSquadInfoController";
    static constexpr float LABEL_HEIGHT = 165.0f;  // pixels at the reference height of 720

    Ref<Text> NameText;  // shows the target's name in the player's language; none shows no name

    // The label of the running scene (shown or hidden), or none.
    static MapSquadInfoController* Current();

    MapUnite* Target() const { return _target.Get(); }
    // None hides the label.
    void SetTarget(MapUnite* target);
    // Shows the label when the target exists and its object is active.
    void Activate();
    void Dectivate();
    // The label's button: hides the label and shows the squad preview on the target's squad (the
    // click is the button's own sound). Without a target it only hides the label.
    void GetInfo();

    void LateTick(float dt) override;
    static void DescribeFields(FieldTable<MapSquadInfoController>& table);

private:
    Ref<MapUnite> _target;
};
