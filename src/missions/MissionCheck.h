#pragma once

#include <string>
#include <vector>

class World;

// The checks of a loaded mission scene's content that the loader cannot make on its own: texts
// its objectives, dialogs and scripted events show (every key in every language file), the
// objects the events act on (a hero to activate, a point to go to, a player, a dialog), the
// templates they place, and what an objective or a trigger needs to ever be done or fire. A
// reference to an object that does not exist or is of the wrong kind is the loader's own message
// and is not repeated here.
class MissionCheck {
public:
    // Every fault, each once, in scene order: "file:line: Kind "object": Field: what is wrong". The
    // game runs on with each of them (a broken reference is ignored, a missing key is shown as
    // it stands).
    static std::vector<std::string> Faults(World& world);
};
