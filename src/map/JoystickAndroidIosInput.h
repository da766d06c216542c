#pragma once

#include <glm/glm.hpp>

#include <map>
#include <string>

// The deflections of the on-screen joysticks, each under its name; empty at program start.
// A deflection is at most 1 long; +x is right and +y is up on the screen.
class JoystickAndroidIosInput {
public:
    // The registered deflection, or (0, 0) when the name is not registered.
    static glm::vec2 GetVectorValue(const std::string& name);
    // Registers or overwrites the deflection.
    static void SetJoystickVectorValue(const std::string& name, const glm::vec2& value);
    static void RemoveJoystick(const std::string& name);

private:
    static std::map<std::string, glm::vec2>& Vectors();
};
