#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <vector>

class Collider;
class DrawPath;
class Item;
class MapCatacombs;
class MapUnite;

// The vision volume of a computer player's hero: a trigger volume on a child object of the hero
// that remembers the other players' heroes, neutral squads, catacombs and map items it has seen.
// The object is shown at every decision of its player's turn and hidden at the new day; the lists
// keep what was seen while it was shown. Objects the player is told to ignore are never listed.
class AiHeroController : public Component {
public:
    static constexpr const char* TYPE_NAME = "AiHeroController";

    std::vector<Ref<DrawPath>> Heroes;  // heroes of other players (or without a player) seen
    std::vector<Ref<MapUnite>> MapUnites;
    std::vector<Ref<::MapCatacombs>> MapCatacombs;
    std::vector<Ref<Item>> Items;  // map items seen; kept when they leave the volume

    // The hero the volume belongs to (the hero on the parent object or above).
    DrawPath* CurrentDrawPath() const { return _currentDrawPath.Get(); }

    // What enters the volume is listed once; the same player's heroes are ignored.
    void Seen(SceneObject& object);
    // What leaves the volume is forgotten, except map items.
    void Lost(SceneObject& object);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    static void DescribeFields(FieldTable<AiHeroController>& table);

private:
    DrawPath* Owner();
    // The object or one above it is on the owning player's exception list.
    bool IsException(const SceneObject& object);

    Ref<DrawPath> _currentDrawPath;
};
