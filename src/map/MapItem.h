#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

class DrawPath;
class PlayerController;
class SceneObject;

// The base of every map object a hero can go to: heroes, castles, mines and the other sites.
class MapItem : public Component {
public:
    Guid Id;
    int MainControllerIndex = 0;  // number of the object in its kind's list
    std::string MapPrefab;        // resource path of the object's template
    std::string Name;
    bool ForAction = false;         // the object is a mission objective
    Ref<SceneObject> TargetEffect;  // target marker; none when the object has no marker

    // Called when a battle started for this object ends.
    virtual void DeleteBattle() {}
    // Whether the hero has reached this object through the scene object `target` (this object or
    // its arrival point), and acts on it. The base is never reached.
    virtual bool ReachTo(DrawPath* drawPath, SceneObject* target);

    // The owner's flag: every mesh under the child object named "Flag" takes the owner's colour,
    // or the flag hides when there is no owner (none). An object without such a child shows none.
    void ShowFlag(std::optional<glm::vec4> ownerColor);

    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("MainControllerIndex", &T::MainControllerIndex, field_ranges::NON_NEGATIVE_INT)
            .Field("MapPrefab", &T::MapPrefab)
            .Field("Name", &T::Name)
            .Field("ForAction", &T::ForAction)
            .Field("TargetEffect", &T::TargetEffect);
    }

protected:
    // Shows the owner's flag, replacing the one shown before: a flag from the owner's race flag
    // template (RaceOfUnites::FlagPrefab) at the object's position plus flagPosition, its "Flag"
    // part in the owner's colour, while the object's own "Flag" child hides; without a race flag
    // template the object's own "Flag" child in the owner's colour. No owner: no flag at all.
    void PlaceFlag(PlayerController* owner, const glm::vec3& flagPosition);
    // Destroys the placed flag and hides the object's own one.
    void RemoveFlag();

    // Straight distance in world units from the hero to the target object (or to this object when
    // there is no target); infinity without a hero.
    float DistanceTo(const DrawPath* drawPath, const SceneObject* target) const;

private:
    Ref<SceneObject> _flag;  // the flag placed from a race flag template, or none
};
