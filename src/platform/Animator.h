#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <map>
#include <string>

// Named animation states ("Idle", "Attack", "GetDamage", "Death") and boolean flags ("Run")
// of a figure, shown as procedural poses of its parts: children named "LegL", "LegR",
// "ArmL", "ArmR", "Body", "Head" swing, bob and fall as the state asks.
class Animator : public Component {
public:
    static constexpr const char* TYPE_NAME = "Animator";
    void Play(const std::string& state);
    const std::string& State() const { return _state; }
    // Seconds since the current state began.
    float StateTime() const { return _stateTime; }
    void SetBool(const std::string& name, bool value) { _flags[name] = value; }
    bool GetBool(const std::string& name) const;

    void Tick(float dt) override;
    static void DescribeFields(FieldTable<Animator>& table);

private:
    std::string _state = "Idle";
    float _stateTime = 0.0f;
    float _phase = 0.0f;
    std::map<std::string, bool> _flags;
    std::map<std::string, glm::vec3> _restPositions;
    std::map<std::string, glm::quat> _restRotations;
};
