#pragma once

#include "platform/Result.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class World;

// Input events replayed frame by frame, read from a text script, one event a line:
//   <frame> click X Y            mouse press at a window pixel (released the next frame)
//   <frame> tap X Y              touch at a window pixel (lifted the next frame)
//   <frame> tapworld X Y Z       touch where the main camera shows the world point
//   <frame> clickwidget NAME     mouse click at the middle of the shown widget on the object NAME
//   <frame> key NAME [FRAMES]    key held for FRAMES frames (default 1): A..Z, Space, Escape, Return
//   <frame> wheel N              mouse wheel turns (positive: up)
//   <frame> drag X1 Y1 X2 Y2 FRAMES   touch moved from one pixel to another over FRAMES frames
//   <frame> shot FILE            with --screenshot: also writes the picture of this frame to FILE
//                                (into a folder that exists)
// Frames count from 1, and an event ends (its frame plus FRAMES) by frame 2147483647; '#' starts
// a comment.
class InputScript {
public:
    static Result<InputScript> Parse(const std::string& text, const std::string& label);
    // Reads and parses the script file; also fails when the folder of a shot's file does not exist.
    static Result<InputScript> Load(const std::string& path);

    // Puts the events of this frame into the world's input (after InputState::BeginFrame()).
    void Apply(int frame, World& world) const;
    // The last frame any event touches.
    int LastFrame() const;
    // The files the pictures of this frame go to (shot events), in script order.
    std::vector<std::string> ShotsAt(int frame) const;

private:
    struct Event {
        enum class Kinds { Click, Tap, TapWorld, ClickWidget, Key, Wheel, Drag, Shot };
        Kinds Kind = Kinds::Click;
        int Frame = 1;
        glm::vec3 A{0.0f};
        glm::vec2 B{0.0f};
        int Frames = 1;
        std::string Name;
    };
    std::vector<Event> _events;
};
