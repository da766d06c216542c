#pragma once

#include "platform/ContentNode.h"
#include "platform/Result.h"

#include <functional>
#include <string>
#include <vector>

class MainController;
class World;

// A saved game as an XML document in memory (root element MainControllerSave): what the save
// files encrypt and write, and what they hand back when a save is loaded.
class SavedGame {
public:
    // The running game's records. Saving clears the heroes' drawn paths and renumbers castles,
    // gold mines, catacombs and shops; it never moves the game's random source.
    static ContentNode Capture(MainController& game);

    // What a restore refused to apply (each also in the diagnostic log); the rest of the save stands.
    struct Restored {
        std::vector<std::string> Refusals;
    };
    // Loads the saved mission scene afresh into the world (its authored start state), lets it
    // start without its objectives, puts the saved game into it and runs the frames of the
    // delayed steps that finish the restore (about a second of game time); then the
    // random source stands where it stood when the game was saved. sceneLoaded runs right after
    // the scene is loaded, before anything in it starts (the window attaches its views there).
    // Fails, leaving the world as it was, when the document is no saved game or names no scene;
    // fails after loading when the scene has no mission game.
    static Result<Restored> Restore(World& world, const ContentNode& document,
                                    const std::function<void(World&)>& sceneLoaded = {});

    static constexpr const char* IMPORT_REFUSED_KEY = "The hero of the previous mission cannot be brought along";
    // How a new game took the hero of the campaign's previous mission.
    enum class Imports {
        None,      // no campaign mission after the first, or no export file: the scene's own hero
        Imported,  // the exported hero took the place of the human player's first hero
        Refused,   // the export file cannot be read or used: said to the player, the scene's own hero
    };
    // A new game of a running campaign's mission after the first takes the hero exported at the
    // end of the mission before it ("{previous scene}.export" in the export folder).
    static Imports ImportPreviousMissionHero(MainController& game);
};
