#pragma once

#include "map/presentation/MapScreenLabel.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class MapItem;
class Text;
class UniteSquad;

// The label floating over the neutral squad (or guarded catacombs) the human player targets,
// LABEL_HEIGHT pixels above it, naming the site; its button opens the squad preview.
class MapSquadInfoController : public MapScreenLabel {
public:
    static constexpr const char* TYPE_NAME = "MapSquadInfoController";
    static constexpr float LABEL_HEIGHT = 165.0f;  // pixels at the reference height of 720

    Ref<Text> NameText;  // shows the target's name in the player's language; none shows no name

    // The label of the running scene (shown or hidden), or none.
    static MapSquadInfoController* Current();

    // The squad a site shows in the preview: a neutral squad's own, catacombs' guards while one
    // lives; none for any other site.
    static UniteSquad* SquadOf(MapItem* site);

    MapItem* Target() const { return _target.Get(); }
    // A neutral squad or catacombs; none hides the label.
    void SetTarget(MapItem* target);
    // Shows the label when the target exists, its object is active and it has a squad (SquadOf).
    void Activate();
    void Dectivate();
    // The label's button: hides the label and shows the squad preview on the target's squad (the
    // click is the button's own sound). Without a target it only hides the label.
    void GetInfo();

    void LateTick(float dt) override;
    static void DescribeFields(FieldTable<MapSquadInfoController>& table);

private:
    Ref<MapItem> _target;
};
