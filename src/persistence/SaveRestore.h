#pragma once

#include "persistence/SaveRecords.h"

#include <string>
#include <vector>

class DrawPath;
class MainController;
class SceneObject;
class World;

// Puts a saved game into a mission scene that holds its authored start state: records are matched
// to scene objects by MainControllerIndex, Id, position or template path; what the save lacks is
// destroyed, what the scene lacks is made again from its template. Every value from the save is
// checked before it is applied: an index, count, reference or template path out of range is
// refused with a line in Refusals (and the diagnostic log), and the rest of the save goes on.
class SaveRestore {
public:
    // The main pass; the artefact objectives, the mission and the fog of war follow as delayed
    // steps (0.1 s), the mission's current objective 0.1 s after that.
    static void Load(MainController& game, const MainControllerSave& save, std::vector<std::string>& refusals);
    // A new campaign mission takes the hero exported at the end of the one before: the record's
    // hero replaces the human player's first scene hero (its place, its name, its index, its part
    // in the scene's triggers) with full movement, a squad of its hero units only and those
    // healed. The imported hero, or none when the record cannot be used (the scene hero then stays).
    static DrawPath* ImportHero(MainController& game, const MapHeroesSave& exported,
                                std::vector<std::string>& refusals);
    // A template path from a save: a relative resource path below content/ that names a template
    // ("Prefabs/Heroes/Knight"); empty when it may be used, else why not.
    static std::string CheckTemplatePath(const std::string& path);
    // The names of an object and of every object above it, root first, joined by "/"; and the
    // object such a path names in the world (the first of equal names at each step), or none.
    static std::string ScenePath(const SceneObject& object);
    static SceneObject* FindScenePath(const World& world, const std::string& path);
};
