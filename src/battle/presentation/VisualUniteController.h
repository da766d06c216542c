#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class Animator;
class SceneObject;

// A unit's figure in the battle scene: plays its animation states and starts the timed effects of
// its attack (weapon trail, spell effect, projectile, glowing hand). All times are seconds after
// the start of the attack and come with the figure's template.
class VisualUniteController : public Component {
public:
    static constexpr const char* TYPE_NAME = "VisualUniteController";
    enum class TypeTargets { One = 0, Center = 1, ForEachAlive = 2 };
    static constexpr float RUN_SPEED = 3.0f;         // world units per second
    static constexpr float BREATH_HEIGHT = 0.025f;   // world units the upper body rises while idle
    static constexpr float BREATH_RATE = 2.2f;       // radians per second
    static constexpr float DEATH_SINK_DELAY = 1.0f;  // seconds the fallen figure lies before it sinks
    static constexpr float DEATH_SINK_TIME = 1.2f;   // seconds it takes to sink out of sight
    static constexpr float DEATH_SINK_DEPTH = 2.5f;  // world units it sinks
    static constexpr float LUNGE_GAP = 1.7f;         // world units a lunge stops short of its target

    float AllAttackTime = 1.5f;  // the whole attack animation; the battle waits two thirds of it
    Ref<SceneObject> MeleeAttackTrailObject;
    float TrailStartTime = 0.1f;
    float TrailEndTime = 0.2f;  // seconds the trail stays shown
    float AttackSoundTime = 0.2f;
    std::string AttackSound;                         // resource path of the clip; empty: silent
    std::string HitSound = "Sounds/Battle/Hit";      // played by GetDamage
    std::string DeathSound = "Sounds/Battle/Death";  // played by Death
    TemplateRef MageEffectPrefab;
    TypeTargets TypeTarget = TypeTargets::Center;
    // Where the spell lands or the projectile flies: the chosen target's cell. For ForEachAlive the
    // spell lands on every cell of MageEffectTargets instead.
    Ref<SceneObject> MageEffectTarget;
    std::vector<Ref<SceneObject>> MageEffectTargets;
    float MageEffectStartTime = 0.3f;
    float MageEffectEndTime = 1.0f;  // seconds the spell effect or projectile lasts
    TemplateRef ArrowPrefab;
    Ref<SceneObject> ArrowPrefabInstantiatePlace;
    Ref<SceneObject> MageHandEffect;
    float MageHandEffectStartTime = 0.0f;
    float MageHandEffectEndTime = 0.5f;  // seconds the hand effect stays shown

    void Attack();
    void GetDamage();
    // Plays "Death"; the fallen figure then sinks into the ground and is hidden.
    void Death();
    // Plays "Idle" (and stops sinking, for a unit brought back).
    void Idle();
    // Runs to the object's position (shown first); none stops running.
    void RunTo(SceneObject* targetToRun);
    void StopRunning();
    // Keeps facing the object while not running; none stops turning.
    void SetTargetToLookAt(SceneObject* targetToLookAt);
    bool IsRunning() const { return _run; }
    // Faces a world point at once (about the vertical axis only).
    void FacePoint(const glm::vec3& point);
    // A close fighter's strike: steps toward the point (stopping LUNGE_GAP short of it), strikes
    // there and steps back, all within AllAttackTime.
    void LungeTo(const glm::vec3& point);
    bool IsLunging() const { return _lunging; }

    void Awake() override;
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<VisualUniteController>& table);

private:
    void ShowFor(const Ref<SceneObject>& part, float start, float length);
    void StartSpell();
    void StartArrow();
    Animator* GetAnimator();

    Ref<Animator> _animator;
    Ref<SceneObject> _targetToRun;
    bool _run = false;
    Ref<SceneObject> _targetToLookAt;
    void Breathe(float dt);
    void PlaySound(const std::string& clip);
    float _breath = 0.0f;  // phase of the idle breathing
    Ref<SceneObject> _body;
    Ref<SceneObject> _head;
    bool _dying = false;
    float _deathTime = 0.0f;
    glm::vec3 _deathPlace{0.0f};
    bool _lunging = false;
    float _lungeTime = 0.0f;
    glm::vec3 _lungeHome{0.0f};
    glm::vec3 _lungeReach{0.0f};
};
