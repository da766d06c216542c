#pragma once

#include "map/MapItem.h"
#include "platform/ContentTypes.h"

#include <string>

class PlayerController;
class UniteSquad;

// A castle site: an owner (a player or none), its own garrison, at most one garrisoned hero,
// and a flag in the owner's colour. Ownership lists on the player side are kept by
// PlayerController::AddNewMapCastle and RemoveCastle.
class MapCastle : public MapItem {
public:
    static constexpr const char* TYPE_NAME = "MapCastle";
    static constexpr float REACH_DISTANCE = 2.0f;  // world units from the garrison point

    Ref<SceneObject> GarrisonPoint;  // arrival point of heroes; what the camera shows for the castle
    TemplateRef GarrisonPrefab;
    std::string SpritePath;  // resource path of the castle's picture
    Ref<UniteSquad> HeroUniteSquad;  // squad of the hero garrisoned here, or none
    // The castle's own garrison; when the scene leaves it empty, the first squad on the castle or below.
    Ref<UniteSquad> CastleGarrisonUniteSquad;
    Ref<PlayerController> Owner;
    bool IsCapitalCity = false;  // never foreign for a computer player

    // In the human player's castle list.
    bool IsMine() const;

    // Gives the castle to a player (none: ownerless) and shows that player's flag. The caller adds
    // the castle to the player's list.
    void SetNewOwner(PlayerController* player);
    // The current owner drops the castle from its list and the flag goes; Owner stays until the
    // next SetNewOwner.
    void RemoveOldOwner();

    // Reached when the hero is within REACH_DISTANCE of the garrison point; the hero then stops.
    bool ReachTo(DrawPath* drawPath, SceneObject* target) override;

    void Awake() override;
    static void DescribeFields(FieldTable<MapCastle>& table);
};
