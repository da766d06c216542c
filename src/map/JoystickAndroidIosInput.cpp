/*
 * Keeps one program-wide table of deflections by joystick name, where reading an unknown name adds
 * no entry.
 */
#include "map/JoystickAndroidIosInput.h"

std::map<std::string, glm::vec2>& JoystickAndroidIosInput::Vectors() {
    // Built on the first call, so it exists before any caller uses it.
    static std::map<std::string, glm::vec2> vectors;
    return vectors;
}

glm::vec2 JoystickAndroidIosInput::GetVectorValue(const std::string& name) {
    auto found = Vectors().find(name);
    return found == Vectors().end() ? glm::vec2(0.0f) : found->second;
}

void JoystickAndroidIosInput::SetJoystickVectorValue(const std::string& name, const glm::vec2& value) {
    Vectors()[name] = value;
}

void JoystickAndroidIosInput::RemoveJoystick(const std::string& name) { Vectors().erase(name); }
