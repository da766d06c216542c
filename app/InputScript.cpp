/*
 * Turns a text script into a list of timed events and replays them into the world's input. Parse
 * reads one event a line and stops at the first bad one, naming its line; Load adds reading the
 * file and checking the folders of the shots. Apply keeps no state of its own between calls: it
 * compares the given frame with each event's start and writes the press, hold or release due then.
 * Shots pass through Apply untouched and are fetched with ShotsAt.
 */
#include "InputScript.h"

#include "OutputFolder.h"

#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Widget.h"
#include "platform/World.h"

#include <cmath>
#include <limits>
#include <sstream>

Result<InputScript> InputScript::Load(const std::string& path) {
    auto text = Files::ReadText(path, Files::INPUT_SCRIPT);
    if (!text) return Result<InputScript>::Fail(text.Error());
    auto parsed = Parse(*text, path);
    if (!parsed) return parsed;
    // Checked while loading, so a missing folder fails at once and not when the replay reaches the
    // shot's frame.
    for (const auto& event : parsed->_events) {
        if (event.Kind != Event::Kinds::Shot) continue;
        auto folder = OutputFolder::Check(event.Name);
        if (!folder) return Result<InputScript>::Fail(path + ": shot " + folder.Error());
    }
    return parsed;
}

Result<InputScript> InputScript::Parse(const std::string& text, const std::string& label) {
    using R = Result<InputScript>;
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The cut is made wherever the first '#' stands, so names and file paths in a script
        // cannot contain one.
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) line = line.substr(0, hash);
        std::istringstream in(line);
        // A fresh event for each line brings back the defaults, above all Frames = 1, which the
        // kinds without a frame count keep.
        Event event;
        std::string kind;
        if (!(in >> event.Frame)) {
            std::string rest;
            // The failed read leaves the first stream unusable, so the line is read anew: blank
            // and comment-only lines are skipped, while other text, or a number too large for an
            // int, is refused.
            if (std::istringstream(line) >> rest)
                return R::Fail(label + ":" + std::to_string(number) + ": a line starts with its frame number");
            continue;
        }
        auto bad = [&](const std::string& what) { return R::Fail(label + ":" + std::to_string(number) + ": " + what); };
        if (event.Frame < 1) return bad("frames count from 1");
        if (!(in >> kind)) return bad("an event follows the frame number");
        bool ok = true;
        if (kind == "click" || kind == "tap") {
            event.Kind = kind == "click" ? Event::Kinds::Click : Event::Kinds::Tap;
            ok = static_cast<bool>(in >> event.A.x >> event.A.y);
        } else if (kind == "tapworld") {
            event.Kind = Event::Kinds::TapWorld;
            ok = static_cast<bool>(in >> event.A.x >> event.A.y >> event.A.z);
        } else if (kind == "clickwidget") {
            event.Kind = Event::Kinds::ClickWidget;
            // Reads a single word: the second word of a name with a space is refused below as
            // unexpected.
            ok = static_cast<bool>(in >> event.Name);
        } else if (kind == "key") {
            event.Kind = Event::Kinds::Key;
            ok = static_cast<bool>(in >> event.Name);
            // The optional frame count is a whole number: anything else is refused, not taken for 1.
            std::string frames;
            if (ok && in >> frames) {
                // For "2.5" the read takes 2 and the peek finds the point, so the line is refused;
                // "3" leaves nothing behind and passes.
                std::istringstream count(frames);
                if (!(count >> event.Frames) || count.peek() != std::char_traits<char>::eof())
                    return bad("the key event holds for a number of frames, not \"" + frames + "\"");
            }
            ok = ok && event.Frames >= 1;
        } else if (kind == "wheel") {
            event.Kind = Event::Kinds::Wheel;
            ok = static_cast<bool>(in >> event.A.x);
        } else if (kind == "drag") {
            event.Kind = Event::Kinds::Drag;
            // At least one frame is required because Apply divides by this count.
            ok = static_cast<bool>(in >> event.A.x >> event.A.y >> event.B.x >> event.B.y >> event.Frames) &&
                 event.Frames >= 1;
        } else if (kind == "shot") {
            event.Kind = Event::Kinds::Shot;
            ok = static_cast<bool>(in >> event.Name);
        } else {
            return bad("unknown event \"" + kind + "\"");
        }
        if (!ok) return bad("the " + kind + " event is missing its values");
        // Written as a subtraction so that the check itself cannot overflow. A click at frame
        // 2147483646 passes (1 > 1 is false), one at 2147483647 is refused (1 > 0). LastFrame and
        // Apply rely on this bound.
        if (event.Frames > std::numeric_limits<int>::max() - event.Frame)
            return bad("the " + kind + " event ends after frame " + std::to_string(std::numeric_limits<int>::max()));
        std::string extra;
        if (in >> extra) return bad("unexpected \"" + extra + "\"");
        script._events.push_back(event);
    }
    return R::Ok(script);
}

// Counts the frame that releases: a click at frame 10 gives 11, a key at frame 5 held for 3 frames
// gives 8. An empty script gives 0.
int InputScript::LastFrame() const {
    int last = 0;
    for (const auto& event : _events) last = std::max(last, event.Frame + event.Frames);
    return last;
}

std::vector<std::string> InputScript::ShotsAt(int frame) const {
    std::vector<std::string> files;
    for (const auto& event : _events)
        if (event.Kind == Event::Kinds::Shot && event.Frame == frame) files.push_back(event.Name);
    return files;
}

// Must be called for each frame in turn, since a press and its release are written by different
// calls; skipping the release frame would leave a key or button held. The order of events in the
// script matters only within one frame.
void InputScript::Apply(int frame, World& world) const {
    InputState& input = world.Input();
    // One touch exists at a time: when two touch events fall on the same frame, the later one in
    // the script replaces the earlier.
    auto touch = [&](glm::vec2 at, Touch::Phases phase) {
        input.Touches.clear();
        input.Touches.push_back(Touch{0, phase, at});
    };
    auto press = [&](glm::vec2 at) {
        input.MousePosition = at;
        input.MousePressed = true;
        input.MouseHeld = true;
    };
    for (const auto& event : _events) {
        // Negative before the event starts, 0 on its first frame; the cases below act only on the
        // values they name.
        int since = frame - event.Frame;
        switch (event.Kind) {
            case Event::Kinds::Click:
                if (since == 0) press(glm::vec2(event.A));
                if (since == 1) {
                    input.MouseHeld = false;
                    input.MouseReleased = true;
                }
                break;
            case Event::Kinds::Tap:
            case Event::Kinds::TapWorld: {
                glm::vec2 at(event.A);
                if (event.Kind == Event::Kinds::TapWorld) {
                    Camera* camera = world.MainCamera();
                    if (!camera) {
                        // The camera is looked up on every call, whether or not the tap is due, so
                        // the warning is tied to the first frame to appear once.
                        if (since == 0) Log::Warning("input script: no camera to aim a world tap");
                        break;
                    }
                    // Projected again on the second frame, so the lift follows the world point if
                    // the camera has moved.
                    at = glm::vec2(camera->WorldToScreen(event.A));
                    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
                        if (since == 0) Log::Warning("input script: the camera shows the world tap nowhere on screen");
                        break;
                    }
                }
                if (since == 0) touch(at, Touch::Phases::Began);
                if (since == 1) touch(at, Touch::Phases::Ended);
                break;
            }
            case Event::Kinds::ClickWidget: {
                // Spares the search by name on frames where the click has nothing to do.
                if (since != 0 && since != 1) break;
                SceneObject* object = world.Find(event.Name);
                Widget* widget = object ? object->GetComponent<Widget>() : nullptr;
                if (!widget) {
                    if (since == 0) Log::Warning("input script: no shown widget \"" + event.Name + "\"");
                    break;
                }
                UiRect rect = widget->ScreenRect();
                glm::vec2 middle(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
                if (since == 0) press(middle);
                if (since == 1) {
                    // The rectangle is read again for the release, so a widget that moved since
                    // the press is still hit in its middle.
                    input.MousePosition = middle;
                    input.MouseHeld = false;
                    input.MouseReleased = true;
                }
                break;
            }
            case Event::Kinds::Key:
                // A key at frame 5 for 3 frames is pressed on 5, held on 5, 6 and 7, and taken out
                // of the held keys on 8.
                if (since == 0) input.KeysPressed.insert(event.Name);
                if (since >= 0 && since < event.Frames) input.KeysHeld.insert(event.Name);
                if (since == event.Frames) input.KeysHeld.erase(event.Name);
                break;
            case Event::Kinds::Wheel:
                // Added, not assigned, so several wheel events on one frame sum up.
                if (since == 0) input.Wheel += event.A.x;
                break;
            case Event::Kinds::Drag: {
                if (since < 0 || since > event.Frames) break;
                // Runs from 0 to 1 with both ends included: a drag from x 100 to 200 over 4
                // frames, starting at frame 10, begins at 100, is at 150 on frame 12 and ends at
                // 200 on frame 14, five touches in all.
                float t = static_cast<float>(since) / static_cast<float>(event.Frames);
                glm::vec2 at = glm::mix(glm::vec2(event.A), event.B, t);
                Touch::Phases phase = since == 0              ? Touch::Phases::Began
                                      : since == event.Frames ? Touch::Phases::Ended
                                                              : Touch::Phases::Moved;
                touch(at, phase);
                break;
            }
            case Event::Kinds::Shot: break;  // taken by the window after drawing the frame
        }
    }
}
