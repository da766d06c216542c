#pragma once

#include "platform/Input.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <vector>

// Turns SDL events into the InputState of a frame. Positions are drawable pixels (mouse
// positions are scaled from window points on high-density screens). Keys are named by their
// place on the keyboard (SDL scancode names: "A", "Space", "Escape", "Return", "F12", "Left"),
// so hotkeys stay put under any keyboard layout. SDL also reports a touch as the primary mouse
// button, so a tap works wherever a click does.
class SdlInputReader {
public:
    // Call once per frame, after input.BeginFrame() and before the frame's events: a finger that
    // went down and up within one frame was reported as Began; it ends now.
    void BeginEvents(InputState& input);
    // pixelsPerPoint: drawable pixels per window point; drawable: drawable size in pixels.
    void Read(const SDL_Event& event, InputState& input, glm::vec2 pixelsPerPoint, glm::ivec2 drawable);

private:
    static Touch* FindTouch(InputState& input, int fingerId);

    std::vector<int> _endNextFrame;  // finger ids
};
