#pragma once

class DialogMessage;

// The dialog display of the map screen. The window attaches one to the running game; without one
// (headless runs, most tests) every dialog is read at once.
class DialogPresenter {
public:
    // Shows `message` in the left (true) or the right speaker panel, the other one hidden. The
    // display's skip control passes it on to its dialog (DialogMessage::NextSequentialAction).
    virtual void SetMessage(DialogMessage& message, bool left) = 0;
    // Hides both speaker panels.
    virtual void Clear() = 0;

protected:
    ~DialogPresenter() = default;
};
