#pragma once

#include <memory>
#include <string>

class World;
struct SceneLoad;

// The scene loads the game asks for: a mission from the campaign list, the next mission of a
// campaign, the start scene when a campaign is over. A load is started in the background and
// carried out at the start of the next frame, never inside the frame that asked; the program that
// runs the frames takes the finished load (TakeFinished) and sets up what shows the new scene.
class SceneLoader {
public:
    // Starts loading `sceneName` in place of the current scene. Requests are carried out one a
    // frame, in order, and TakeFinished hands out the last. A scene that cannot be read is
    // reported at once, the game plays on and the answer is false.
    static bool StartLoad(World& world, const std::string& sceneName);
    // The load started last, once it is done (carried out or failed); handed out once.
    static std::shared_ptr<SceneLoad> TakeFinished();
    // True while a load waits to be carried out.
    static bool IsLoading();
};
