#pragma once

#include <glm/glm.hpp>

#include <set>
#include <string>
#include <vector>

// Input state of one frame, filled by the frontend (window events or a replayed script)
// before the frame runs. Screen positions are window pixels, origin at the top left.
struct Touch {
    enum class Phases { Began, Moved, Stationary, Ended, Canceled };
    int FingerId = 0;
    Phases Phase = Phases::Began;
    glm::vec2 Position{0.0f};
};

class InputState {
public:
    std::vector<Touch> Touches;
    glm::vec2 MousePosition{0.0f};
    bool MouseHeld = false;             // primary button is down
    bool MousePressed = false;          // primary button went down this frame
    bool MouseReleased = false;         // primary button went up this frame
    float Wheel = 0.0f;                 // wheel turns this frame; positive is upward
    std::set<std::string> KeysHeld;     // key names: "A".."Z", "Space", "Escape", "Return", "F12"
    std::set<std::string> KeysPressed;  // went down this frame
    bool PointerOverWidget = false;     // set by the widget pass before game ticks run
    bool ModalOpen = false;             // a modal screen shows (set by the widget pass)
    bool FocusLost = false;             // this frame the window lost the focus or was minimised
    std::string TextEntered;

    bool KeyHeld(const std::string& key) const { return KeysHeld.count(key) != 0; }
    bool KeyPressed(const std::string& key) const { return KeysPressed.count(key) != 0; }

    // Forgets the per-frame events and keeps what is held.
    void BeginFrame() {
        FocusLost = false;
        MousePressed = false;
        MouseReleased = false;
        Wheel = 0.0f;
        KeysPressed.clear();
        TextEntered.clear();
        std::vector<Touch> still;
        for (const Touch& touch : Touches) {
            if (touch.Phase == Touch::Phases::Ended || touch.Phase == Touch::Phases::Canceled) continue;
            Touch kept = touch;
            kept.Phase = Touch::Phases::Stationary;
            still.push_back(kept);
        }
        Touches = still;
    }
};
