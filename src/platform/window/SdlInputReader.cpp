/*
 * Folds a frame's SDL events into one InputState: BeginEvents first settles touches left over from
 * the previous frame, then Read is called for each event. Held state persists until a release or a
 * focus loss, while presses, releases, wheel steps and text accumulate. The list of fingers to end
 * later is the only state the reader itself keeps between calls.
 */
#include "platform/window/SdlInputReader.h"

#include <string>

void SdlInputReader::BeginEvents(InputState& input) {
    // A finger may have left the list since it was noted; it is then skipped.
    for (int fingerId : _endNextFrame)
        if (Touch* touch = FindTouch(input, fingerId)) touch->Phase = Touch::Phases::Ended;
    _endNextFrame.clear();
}

void SdlInputReader::Read(const SDL_Event& event, InputState& input, glm::vec2 pixelsPerPoint, glm::ivec2 drawable) {
    // Mouse events come in window points: (100, 50) at 2 pixels per point is pixel (200, 100).
    auto mousePosition = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * pixelsPerPoint;
    };
    // SDL gives finger positions as fractions of the window: (0.5, 0.5) on a 1280 by 720 drawable
    // is pixel (640, 360).
    auto touchPosition = [&](float x, float y) { return glm::vec2(x, y) * glm::vec2(drawable); };

    switch (event.type) {
        case SDL_MOUSEMOTION: input.MousePosition = mousePosition(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            input.MousePosition = mousePosition(event.button.x, event.button.y);
            input.MouseHeld = true;
            input.MousePressed = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            input.MousePosition = mousePosition(event.button.x, event.button.y);
            // MousePressed stays set, so a click that starts and ends within one frame shows both
            // a press and a release although the button is no longer held.
            input.MouseHeld = false;
            input.MouseReleased = true;
            break;
        case SDL_MOUSEWHEEL:
            // Flipped scrolling reports the opposite sign; turning it back gives Wheel one
            // direction on every system. Several wheel events in a frame add up.
            input.Wheel += event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            break;
        case SDL_KEYDOWN: {
            const std::string name = SDL_GetScancodeName(event.key.keysym.scancode);
            if (name.empty()) break;
            // Auto-repeat sends further key-down events while a key is held; only the first counts
            // as a press.
            if (event.key.repeat == 0) input.KeysPressed.insert(name);
            input.KeysHeld.insert(name);
            break;
        }
        case SDL_KEYUP: input.KeysHeld.erase(SDL_GetScancodeName(event.key.keysym.scancode)); break;
        case SDL_TEXTINPUT: input.TextEntered += event.text.text; break;
        case SDL_FINGERDOWN: {
            const int id = static_cast<int>(event.tfinger.fingerId);
            const glm::vec2 position = touchPosition(event.tfinger.x, event.tfinger.y);
            // An entry with the same finger id is restarted in place, so an id does not appear
            // twice in the list.
            if (Touch* touch = FindTouch(input, id)) {
                *touch = {id, Touch::Phases::Began, position};
            } else {
                input.Touches.push_back({id, Touch::Phases::Began, position});
            }
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = static_cast<int>(event.tfinger.fingerId);
            const glm::vec2 position = touchPosition(event.tfinger.x, event.tfinger.y);
            Touch* touch = FindTouch(input, id);
            if (!touch) {
                // A motion without a known start still adds the finger, as moved rather than
                // begun.
                input.Touches.push_back({id, Touch::Phases::Moved, position});
                break;
            }
            // A finger that began in this frame keeps Began even if it also moved, so the start of
            // the touch is not lost; only its position is updated.
            if (touch->Phase == Touch::Phases::Stationary) touch->Phase = Touch::Phases::Moved;
            touch->Position = position;
            break;
        }
        case SDL_FINGERUP: {
            const int id = static_cast<int>(event.tfinger.fingerId);
            Touch* touch = FindTouch(input, id);
            if (!touch) break;
            touch->Position = touchPosition(event.tfinger.x, event.tfinger.y);
            // Ending the touch at once would overwrite Began before the frame was handled, and a
            // quick tap would go unnoticed.
            if (touch->Phase == Touch::Phases::Began)
                _endNextFrame.push_back(id);
            else
                touch->Phase = Touch::Phases::Ended;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons let go elsewhere never report their release here.
                input.KeysHeld.clear();
                // A release is reported only if the button was held, so a drag in progress ends
                // instead of sticking.
                if (input.MouseHeld) {
                    input.MouseHeld = false;
                    input.MouseReleased = true;
                }
            }
            break;
        default: break;
    }
}

Touch* SdlInputReader::FindTouch(InputState& input, int fingerId) {
    for (Touch& touch : input.Touches)
        if (touch.FingerId == fingerId) return &touch;
    return nullptr;
}
