#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"
#include "units/UniteProperties.h"

#include <array>
#include <vector>

class SceneObject;

// A group of units that moves and fights together on a grid of 2 lines x 3 positions,
// line 0 in front: a hero's squad, a castle garrison or a neutral squad. Its units are the
// scene objects inside it. The index (Unites, Lines, Hero) is only as current as the last Init.
class UniteSquad : public Component {
public:
    static constexpr const char* TYPE_NAME = "UniteSquad";
    static constexpr int MAX_COUNT_UNITES_IN_LINE = 3;
    static constexpr int COUNT_LINES = 2;
    static constexpr int MAX_COUNT_UNITES = 6;

    Guid Id;
    Ref<UniteProperties> Hero;  // the squad's hero; kept when a re-index finds no hero
    std::array<std::array<Ref<UniteProperties>, MAX_COUNT_UNITES_IN_LINE>, COUNT_LINES> Lines;
    std::vector<Ref<UniteProperties>> Unites;  // active units in scene order, living and dead
    bool InCastle = false;                     // stationed in a castle (castle defence bonus)
    int MaxCountUnites = 3;                    // position limit of a squad without a hero

    // Rebuilds the index from the active units inside the squad.
    void Init();
    // Init after the given seconds (0: next frame), once destroyed units are gone.
    void Init(double delay);

    // Some unit is alive in the sense of UniteProperties::IsAlive(really).
    bool IsAlive(bool really) const;
    // Every unit at full hit points (a dead unit makes it false; an empty squad true).
    bool HasFullHp() const;
    // Hit points above 0 and still in the battle, in Unites order.
    std::vector<UniteProperties*> GetAllAliveUnites() const;
    // Hit points 0 or less, or gone from the battle, in Unites order.
    std::vector<UniteProperties*> GetAllDeadUnites() const;

    // The first squad on the object or inside it (inactive ones included); none without.
    static UniteSquad* GetCurrentUniteSquad(const SceneObject* object);

    void Awake() override;
    static void DescribeFields(FieldTable<UniteSquad>& table);
};
