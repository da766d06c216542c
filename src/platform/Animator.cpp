/*
 * Poses a figure by calculation instead of recorded clips. Play and SetBool only store what is
 * wanted; Tick turns the state, its age and the walk phase into a few angles and applies them to
 * the named parts it finds. Each pose is built from the part's remembered rest pose.
 */
#include "platform/Animator.h"

#include "platform/SceneObject.h"

#include <cmath>
#include <string_view>

namespace {
constexpr float STEP_RATE = 9.0f;  // radians of the walk cycle per second
const char* PARTS[] = {"LegL", "LegR", "ArmL", "ArmR", "Body", "Head"};
}  // namespace

// Playing the state that is already current restarts it from time zero.
void Animator::Play(const std::string& state) {
    _state = state;
    _stateTime = 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = _flags.find(name);
    return it != _flags.end() && it->second;
}

void Animator::Tick(float dt) {
    _stateTime += dt;
    bool running = GetBool("Run");
    // Standing still resets the phase, so the next walk begins with the legs together.
    _phase = running ? _phase + dt * STEP_RATE : 0.0f;
    float swing = running ? std::sin(_phase) * 0.6f : 0.0f;
    float bob = running ? std::abs(std::sin(_phase)) * 0.08f : 0.0f;
    // One-shot states play for about half a second, then the figure idles (the dead stay down).
    float shot = std::min(_stateTime / 0.5f, 1.0f);
    // Half a sine wave: the angle peaks at 1.2 radians after 0.25 seconds and is back near zero at
    // 0.5, where shot stays at 1.
    float attack = _state == "Attack" ? std::sin(shot * 3.14159f) * 1.2f : 0.0f;
    float hurt = _state == "GetDamage" ? std::sin(shot * 3.14159f) * 0.3f : 0.0f;
    // There is no way back here: the fall grows to 1.5 radians, about 86 degrees, and holds until
    // another state is played.
    float fall = _state == "Death" ? shot * 1.5f : 0.0f;

    for (const char* name : PARTS) {
        SceneObject* part = Object().FindChild(name);
        if (!part || part == &Object()) continue;
        Transform& transform = part->GetTransform();
        // The rest pose is taken once, before the first change to the part. Starting from the
        // current transform instead would add each frame's angle to the last.
        if (!_restPositions.count(name)) {
            _restPositions[name] = transform.LocalPosition;
            _restRotations[name] = transform.LocalRotation;
        }
        glm::vec3 position = _restPositions[name];
        glm::quat rotation = _restRotations[name];
        const std::string_view partName = name;
        float angle = 0.0f;
        if (partName == "LegL") angle = swing;
        if (partName == "LegR") angle = -swing;
        if (partName == "ArmL") angle = -swing * 0.7f;
        if (partName == "ArmR") angle = swing * 0.7f - attack;
        if (partName == "Body" || partName == "Head") {
            position.y += bob;
            angle = -hurt - fall;
        }
        transform.LocalPosition = position;
        // Multiplying on the right turns the part about its own x axis, after its rest rotation.
        transform.LocalRotation = rotation * glm::angleAxis(angle, glm::vec3(1, 0, 0));
    }
}

void Animator::DescribeFields(FieldTable<Animator>&) {}
