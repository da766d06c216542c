/*
 * Moves one battle figure and times the effects of its attack. Commands such as RunTo, LungeTo and
 * Death only store state, and Tick turns that state into movement frame by frame. Tick serves one
 * motion at a time, in the order dying, lunging, running, standing, and the first three return
 * early, so turning to the look-at target and breathing wait until none applies. Attack's effects
 * bypass Tick and run as delayed callbacks of the World. LungeTo has to come before Attack,
 * because Attack reads the lunging flag to decide when the blow falls.
 */
#include "battle/presentation/VisualUniteController.h"

#include "battle/presentation/Arrow.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

void VisualUniteController::Awake() {
    // Effect parts start hidden whatever the template says.
    if (auto* trail = MeleeAttackTrailObject.Get()) trail->SetActive(false);
    if (auto* hand = MageHandEffect.Get()) hand->SetActive(false);
}

// Searched on first use and again while the reference is empty. The result can be null, so callers
// test it and a figure without an Animator still moves and makes sounds.
Animator* VisualUniteController::GetAnimator() {
    if (!_animator) _animator = GetComponentInChildren<Animator>(true);
    return _animator.Get();
}

namespace {
// Shares of AllAttackTime: the lunge reaches its target, starts back, is home again.
constexpr float LUNGE_OUT = 0.4f;
// With the default AllAttackTime of 1.5 the figure arrives at 0.6 s, starts back at 1.05 s and is
// home at about 1.43 s.
constexpr float LUNGE_BACK = 0.7f;
constexpr float LUNGE_HOME = 0.95f;
constexpr float SOUND_VOLUME = 0.6f;
}  // namespace

void VisualUniteController::LungeTo(const glm::vec3& point) {
    glm::vec3 home = GetTransform().Position();
    glm::vec3 toPoint = point - home;
    // Dropping the height difference keeps the figure at its own height during the lunge.
    toPoint.y = 0.0f;
    float distance = glm::length(toPoint);
    _lungeHome = home;
    // A target 5 units away gives a reach of 3.3 units. At 1.7 units or less the figure strikes
    // from where it stands, and this test also keeps a zero distance out of the division.
    _lungeReach = distance > LUNGE_GAP ? home + toPoint / distance * (distance - LUNGE_GAP) : home;
    _lungeTime = 0.0f;
    _lunging = true;
    FacePoint(point);
}

void VisualUniteController::Attack() {
    // A lunging figure strikes when it arrives; the swing and its trail wait for that.
    float strike = _lunging ? AllAttackTime * LUNGE_OUT : 0.0f;
    // Without a lunge the swing starts in this call instead of waiting for a callback.
    if (strike > 0.0f) {
        GetWorld().After(*this, strike, [this] {
            if (auto* animator = GetAnimator()) animator->Play("Attack");
        });
    } else if (auto* animator = GetAnimator()) {
        animator->Play("Attack");
    }
    // TrailEndTime is a length, not a moment: with the defaults the trail shows from 0.1 to 0.3 s
    // standing, and from 0.7 to 0.9 s in a lunge.
    if (MeleeAttackTrailObject) ShowFor(MeleeAttackTrailObject, strike + TrailStartTime, TrailEndTime);
    if (!AttackSound.empty()) GetWorld().After(*this, strike + AttackSoundTime, [this] { PlaySound(AttackSound); });
    // The hand, spell and projectile times count from this call and do not include the lunge's
    // delay.
    if (MageHandEffect) ShowFor(MageHandEffect, MageHandEffectStartTime, MageHandEffectEndTime);
    if (MageEffectPrefab.IsSet() && (MageEffectTarget || !MageEffectTargets.empty()))
        GetWorld().After(*this, MageEffectStartTime, [this] { StartSpell(); });
    if (ArrowPrefab.IsSet() && MageEffectTarget) GetWorld().After(*this, MageEffectStartTime, [this] { StartArrow(); });
}

void VisualUniteController::ShowFor(const Ref<SceneObject>& part, float start, float length) {
    World& world = GetWorld();
    // The callbacks hold their own reference and check it when they run, since the part may be
    // gone by then.
    Ref<SceneObject> shown = part;
    world.After(*this, start, [shown] {
        if (auto* object = shown.Get()) object->SetActive(true);
    });
    world.After(*this, start + length, [shown] {
        if (auto* object = shown.Get()) object->SetActive(false);
    });
}

// Runs as a callback, so the targets are those set when the spell starts, not when Attack was
// called.
void VisualUniteController::StartSpell() {
    World& world = GetWorld();
    std::vector<SceneObject*> places;
    if (TypeTarget == TypeTargets::ForEachAlive) {
        // An inactive cell object counts as not alive and gets no effect.
        for (const auto& cell : MageEffectTargets)
            if (cell && cell->ActiveInHierarchy()) places.push_back(cell.Get());
    } else if (auto* target = MageEffectTarget.Get()) {
        places.push_back(target);
    }
    for (SceneObject* place : places) {
        auto made = world.Instantiate(MageEffectPrefab.Path, place->GetTransform().Position(),
                                      place->GetTransform().Rotation());
        if (!made) {
            Log::Warning("spell effect " + MageEffectPrefab.Path + ": " + made.Error());
            // Every place uses the same template, so stopping at the first failure logs one
            // warning instead of one per target.
            return;
        }
        world.Destroy(*made, MageEffectEndTime);
    }
}

void VisualUniteController::StartArrow() {
    SceneObject* target = MageEffectTarget.Get();
    // The target was set when Attack scheduled this, but it may have gone since.
    if (!target) return;
    World& world = GetWorld();
    // Without a launch place the projectile starts at the figure's own position.
    SceneObject* place = ArrowPrefabInstantiatePlace ? ArrowPrefabInstantiatePlace.Get() : &Object();
    glm::vec3 start = place->GetTransform().Position();
    auto made = world.Instantiate(ArrowPrefab.Path, start, glm::quat(1, 0, 0, 0));
    if (!made) {
        Log::Warning("projectile " + ArrowPrefab.Path + ": " + made.Error());
        return;
    }
    Arrow* arrow = (*made)->GetComponent<::Arrow>();
    if (!arrow) arrow = (*made)->AddComponent<::Arrow>();
    arrow->Target = target;
    world.Destroy(*made, MageEffectEndTime);
}

void VisualUniteController::PlaySound(const std::string& clip) { AudioDevice::PlayOnce(clip, SOUND_VOLUME); }

void VisualUniteController::GetDamage() {
    if (auto* animator = GetAnimator()) animator->Play("GetDamage");
    PlaySound(HitSound);
}

void VisualUniteController::Death() {
    if (auto* animator = GetAnimator()) animator->Play("Death");
    PlaySound(DeathSound);
    // Tick looks at dying first, so a lunge left set here would carry on once Idle ends the dying.
    _lunging = false;
    _dying = true;
    _deathTime = 0.0f;
    _deathPlace = GetTransform().Position();
}

void VisualUniteController::Idle() {
    // Lifts a half-sunk figure back to where it fell. After a finished sinking Tick has already
    // done this and cleared the flag, so nothing moves; showing the hidden object again is left to
    // the caller.
    if (_dying) GetTransform().SetPosition(_deathPlace);
    _dying = false;
    if (auto* animator = GetAnimator()) animator->Play("Idle");
}

void VisualUniteController::RunTo(SceneObject* targetToRun) {
    if (!targetToRun) {
        StopRunning();
        // The target must be cleared as well, because Tick runs toward it for as long as it is
        // set, whatever the run flag says.
        _targetToRun.Reset();
        return;
    }
    targetToRun->SetActive(true);
    _targetToRun = targetToRun;
    _run = true;
    if (auto* animator = GetAnimator()) animator->SetBool("Run", true);
}

void VisualUniteController::StopRunning() {
    // Tick calls this in every standing frame; the early return leaves the Animator alone unless a
    // run has just ended.
    if (!_run) return;
    _run = false;
    if (auto* animator = GetAnimator()) animator->SetBool("Run", false);
}

void VisualUniteController::SetTargetToLookAt(SceneObject* targetToLookAt) { _targetToLookAt = targetToLookAt; }

void VisualUniteController::FacePoint(const glm::vec3& point) {
    glm::vec3 from = GetTransform().Position();
    glm::vec2 flat(point.x - from.x, point.z - from.z);
    // A point at, directly above or directly below the figure gives no direction, so the rotation
    // stays.
    if (glm::length(flat) < 1e-4f) return;
    // The arguments are x then z, so yaw 0 looks along +Z and a point along +X gives a quarter
    // turn.
    float yaw = std::atan2(flat.x, flat.y);
    GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

void VisualUniteController::Tick(float dt) {
    if (_dying) {
        _deathTime += dt;
        // At 1.6 s this is (1.6 - 1.0) / 1.2 = 0.5, so the figure is 1.25 units down; it is hidden
        // at 2.2 s.
        float sunk = std::clamp((_deathTime - DEATH_SINK_DELAY) / DEATH_SINK_TIME, 0.0f, 1.0f);
        GetTransform().SetPosition(_deathPlace - glm::vec3(0, DEATH_SINK_DEPTH * sunk, 0));
        if (sunk >= 1.0f) {
            // The place is restored before hiding, so a figure shown again stands on the ground.
            GetTransform().SetPosition(_deathPlace);
            _dying = false;
            Object().SetActive(false);
        }
        return;
    }
    if (_lunging) {
        _lungeTime += dt;
        // A zero attack time counts as finished, which ends the lunge in this frame and avoids the
        // division.
        float share = AllAttackTime > 0.0f ? _lungeTime / AllAttackTime : 1.0f;
        // 0 is home and 1 is the full reach. A share of 0.2 gives 0.5 on the way out, 0.5 gives 1
        // during the strike, and 0.825 gives 0.5 on the way back.
        float out = share < LUNGE_OUT    ? share / LUNGE_OUT
                    : share < LUNGE_BACK ? 1.0f
                    : share < LUNGE_HOME ? 1.0f - (share - LUNGE_BACK) / (LUNGE_HOME - LUNGE_BACK)
                                         : 0.0f;
        GetTransform().SetPosition(_lungeHome + (_lungeReach - _lungeHome) * out);
        if (auto* animator = GetAnimator())
            animator->SetBool("Run", share < LUNGE_OUT || (share > LUNGE_BACK && share < LUNGE_HOME));
        if (share >= LUNGE_HOME) {
            _lunging = false;
            GetTransform().SetPosition(_lungeHome);
            if (auto* animator = GetAnimator()) animator->SetBool("Run", false);
        }
        return;
    }
    if (SceneObject* target = _targetToRun.Get()) {
        // Running drops the look-at target, so the rotation taken over on arrival lasts until a
        // new one is set.
        _targetToLookAt.Reset();
        glm::vec3 position = GetTransform().Position();
        glm::vec3 goal = target->GetTransform().Position();
        glm::vec3 toGoal = goal - position;
        float distance = glm::length(toGoal);
        float step = RUN_SPEED * dt;
        // The last step lands exactly on the goal instead of passing it, and a distance of zero
        // never reaches the division below.
        if (distance <= step) {
            GetTransform().SetPosition(goal);
            _targetToRun.Reset();
            // Arrived: stand as the cell stands (facing the other side).
            GetTransform().SetRotation(target->GetTransform().Rotation());
        } else {
            FacePoint(goal);
            GetTransform().SetPosition(position + toGoal / distance * step);
        }
        return;
    }
    // The arrival frame returned above, so the run animation ends one frame after the figure
    // reaches its goal.
    StopRunning();
    if (SceneObject* look = _targetToLookAt.Get()) FacePoint(look->GetTransform().Position());
    Breathe(dt);
}

// A standing figure breathes: its upper body rises and sinks a little. The Animator has set the
// parts' poses earlier in this frame (it comes first on the figure), so this adds to them.
void VisualUniteController::Breathe(float dt) {
    Animator* animator = GetAnimator();
    // Other states keep their poses untouched, and the breathing phase pauses with them.
    if (!animator || animator->State() != "Idle") return;
    if (!_body) _body = Object().FindChild("Body");
    if (!_head) _head = Object().FindChild("Head");
    // Each figure breathes in its own rhythm.
    if (_breath == 0.0f) _breath = static_cast<float>(GetHandle().Slot % 17) * 0.37f + 0.01f;
    _breath += dt * BREATH_RATE;
    // Shifts the sine from -1..1 to 0..1, so the parts rise between 0 and 0.025 units and never
    // drop below the animated pose. One breath takes about 2.9 s.
    float rise = (std::sin(_breath) + 1.0f) * 0.5f * BREATH_HEIGHT;
    for (auto* part : {_body.Get(), _head.Get()})
        if (part && part != &Object()) part->GetTransform().LocalPosition.y += rise;
}

void VisualUniteController::DescribeFields(FieldTable<VisualUniteController>& table) {
    // MageEffectTarget and MageEffectTargets are not in this table; code has to set them before
    // Attack for a spell or projectile to start.
    table.Field("AllAttackTime", &VisualUniteController::AllAttackTime, field_ranges::SECONDS)
        .Field("MeleeAttackTrailObject", &VisualUniteController::MeleeAttackTrailObject)
        .Field("TrailStartTime", &VisualUniteController::TrailStartTime, field_ranges::SECONDS)
        .Field("TrailEndTime", &VisualUniteController::TrailEndTime, field_ranges::SECONDS)
        .Field("AttackSoundTime", &VisualUniteController::AttackSoundTime, field_ranges::SECONDS)
        .Field("AttackSound", &VisualUniteController::AttackSound)
        .Field("HitSound", &VisualUniteController::HitSound)
        .Field("DeathSound", &VisualUniteController::DeathSound)
        .Field("MageEffectPrefab", &VisualUniteController::MageEffectPrefab)
        .Enum("TypeTarget", &VisualUniteController::TypeTarget,
              {{"One", TypeTargets::One}, {"Center", TypeTargets::Center}, {"ForEachAlive", TypeTargets::ForEachAlive}})
        .Field("MageEffectStartTime", &VisualUniteController::MageEffectStartTime, field_ranges::SECONDS)
        .Field("MageEffectEndTime", &VisualUniteController::MageEffectEndTime, field_ranges::SECONDS)
        .Field("ArrowPrefab", &VisualUniteController::ArrowPrefab)
        .Field("ArrowPrefabInstantiatePlace", &VisualUniteController::ArrowPrefabInstantiatePlace)
        .Field("MageHandEffect", &VisualUniteController::MageHandEffect)
        .Field("MageHandEffectStartTime", &VisualUniteController::MageHandEffectStartTime, field_ranges::SECONDS)
        .Field("MageHandEffectEndTime", &VisualUniteController::MageHandEffectEndTime, field_ranges::SECONDS);
}
