#pragma once

#include "map/MapItem.h"
#include "platform/ContentTypes.h"
#include "units/SquadHero.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

class AiHeroController;
class Animator;
class HeroSounds;
class AudioSource;
class BattleController;
class Collider;
class Item;
class MapCastle;
class MapPresenter;
class NavAgent;
class PlayerController;
class PointIndicator;
class SphereCollider;
class UniteSquad;

// A hero on the adventure map: walks navigation paths, shows the planned path to the human
// player as a row of markers, spends a daily movement allowance (world units walked) and
// recognises when it has reached the object it was sent to.
class DrawPath : public MapItem, public SquadHero {
public:
    static constexpr const char* TYPE_NAME = "DrawPath";
    static constexpr float SAME_DESTINATION_DISTANCE = 2.0f;  // a second tap this close runs
    static constexpr float REACH_POSITION_DISTANCE = 2.0f;    // a plain object counts as reached
    static constexpr float REACH_HERO_DISTANCE = 4.0f;        // another hero counts as reached
    static constexpr const char* MEETS_KEY = "{0} meets {1}: trade units and items";
    static constexpr float CONTACT_BATTLE_DISTANCE = 8.0f;  // a contact closer than this is a battle
    static constexpr float FIRST_POINT_OFFSET = 100.0f;     // keeps the first corner from the spacing rule
    static constexpr double RUN_DELAY = 0.01;               // seconds from an immediate destination to the run
    static constexpr double UPDATE_PATH_DELAY = 0.1;        // seconds from a selection to the path rebuild
    static constexpr unsigned MAP_RAY_LAYER_MASK = 1u;      // taps hit layer 0 only
    static constexpr int MAX_DASHES = 4096;                 // dashes drawn along one path at most
    static constexpr int CHASE_HERO_PERCENT = 30;           // chance of chasing a seen hero
    static constexpr glm::vec3 GARRISON_MARKER_OFFSET{0.0f, 1.5f, -1.0f};  // from the garrison point

    std::string PrefabPath;  // resource path of the hero's template
    Ref<NavAgent> Agent;     // the agent on the hero when the scene leaves it empty
    TemplateRef Point;       // marker of a corner of the path
    TemplateRef Line;        // dash between corners
    TemplateRef DefaultFinishPoint;
    TemplateRef MapUniteFinishPoint;
    TemplateRef ItemFinishPoint;
    TemplateRef MyCastleFinishPoint;
    TemplateRef ForeignCastleFinishPoint;
    TemplateRef CatacombsFinishPoint;
    TemplateRef EmptyCatacombsFinishPoint;
    TemplateRef ShopFinishPoint;
    TemplateRef GoldMinePoint;
    float MinPointDistance = 2.0f;             // world units between dashes; 0 or less (or nan) draws none
    float Distance = 1.0f;                     // a corner closer than this to the one tested before gets no marker
    float Height = 0.01f;                      // markers float this far above the path
    float CurrentStrokeRange = 0.0f;           // allowance left today, world units; negative once overspent
    float MaxStrokeRange = 50.0f;              // full allowance, world units
    float DefaultMaxStrokeRange = 50.0f;       // base full allowance, world units
    Material WhiteMaterial{glm::vec4(1.0f)};   // look of markers beyond the allowance
    Ref<AudioSource> HeroSounds;               // run sound; the source on the hero when left empty
    TemplateRef CastleGarrisonPrefab;          // marker standing for the hero while garrisoned
    Ref<SceneObject> CastleGarrison;           // that marker, or none
    Ref<MapCastle> LastCastle;                 // the castle last entered; stays set after leaving
    glm::vec3 LastHitPoint{0.0f};              // the last tapped ground point; zero when none
    Ref<::PlayerController> PlayerController;  // owner, set by the player's Init
    int LayerMask = -1;                        // scene-set; the movement logic does not read it
    Ref<::SphereCollider> SphereCollider;      // contact sphere; the one on the hero when left empty
    bool Deactiveted = false;                  // held back: skipped by forward cycling and by the computer player
    std::string BattleScenePath = "Prefabs/BattleScenes/RoadBattleScene1";
    glm::vec3 PointToGo{0.0f};  // destination given by a scripted event
    bool InBattle = false;      // a battle of this hero is being started or fought: no tick, no run

    // The hero's vision volume: the first one below the hero, inactive ones included; none without.
    ::AiHeroController* AiHeroController() const { return _aiHeroController.Get(); }
    // A computer player's standing hero aims at what its vision volume saw: a seen hero (30 in 100),
    // else a seen neutral squad, else a seen map item (without a current item target), else seen
    // catacombs still guarded. True when it was sent somewhere.
    bool ChooseSeenTarget();
    // The map item the hero takes on arrival, or none.
    Item* CurentTarget() const { return _curentTarget.Get(); }
    // The map item to take on arrival (a saved game puts it back), or none.
    void SetCurentTarget(Item* item);

    // Running: the agent's speed is above 0.
    bool IsRunnig() const;
    // The first squad on the hero or below, cached.
    UniteSquad* CurrentUniteSquad();

    // The human player tapped the map (MapInput): `hit` is the object under the tap, `point` the
    // spot hit on it. The ground (tag "Map") sends the hero to the spot (LastHitPoint); another
    // object becomes the target through GetHitPoint, an item on the ground is taken on arrival.
    // Then SetDestination(destination, false): a first tap shows the path, a second runs.
    void GoTo(SceneObject& hit, const glm::vec3& point);
    // A tap on the ground at the point: the hero's destination, with no target.
    void GoToGround(const glm::vec3& point);
    // The end of the path drawn for the human player (where its finish marker stands), or none
    // while no path is drawn.
    std::optional<glm::vec3> PathEnd() const;
    // A tap on the finish marker: the hero walks the drawn path when it has allowance left.
    void ConfirmPath();
    // Another hero of the same player, on the map (not in a castle or a battle), standing within
    // REACH_HERO_DISTANCE of this one; none without.
    DrawPath* HeroToMeet();
    // The human player's hero stopped at a spot beside another of the player's heroes: the two
    // meet (the message line says so and the two-heroes screen opens).
    void MeetHeroNearby();
    // The hero's name key: its map Name, else the name of its squad's hero unit.
    std::string ShownName();
    // The castle this hero stands in as its garrisoned hero, or none.
    MapCastle* StationedCastle();
    // Chooses a destination: a new one shows the path, the same one again (within
    // SAME_DESTINATION_DISTANCE, with a path) runs; immediatelyRun runs at once.
    void SetDestination(const glm::vec3& point, bool immediatelyRun);
    // Starts running along the current path; does not test the allowance.
    void Run();
    // Stops a running hero; updatePath keeps the target and redraws the path for the human player.
    void StopMove(bool updatePath);
    // Turns a tapped or chosen object into a destination point and records the targets.
    glm::vec3 GetHitPoint(SceneObject* object);
    // MaxStrokeRange, halved while the squad's hero unit is dead.
    float GetMaxStrokeRange();
    // Allowance = percents / 100 of GetMaxStrokeRange().
    void RestoreHeroSteps(float percents);
    // Refreshes the allowance display when this is the human player's selected hero.
    void SetUiSteps();
    // Rebuilds the drawn path; setLastDest first aims the agent at the last target again.
    void UpdatePath(bool setLastDest);
    void WaitAndUpdatePath(bool setLastDest);
    // Destroys every marker of the drawn path.
    void ClearMapPath();
    void Draw();
    // Turns the stretch of path from the marker on red (a hostile squad lies across it).
    void SetAttackMaterialForPath(PointIndicator* indicator);
    // Gives every mesh on the object and below it the material.
    static void SetMaterial(SceneObject* object, const Material& material);
    // Asks the current target whether it has been reached.
    bool ReachTo();
    bool ReachToPosition(const glm::vec3& point) const;
    void ResetTarget() { _lastDestinationTarget.Reset(); }
    // Shows or hides the meshes of the hero model.
    void SwitchHeroMeshesEnabled(bool enabled);
    // The finish-point template for the current target (DefaultFinishPoint when the kind's own
    // template is unset or missing); attack: the marker takes its red look.
    const TemplateRef& GetFinishPointPrefab(bool& attack);
    // Spacing rule: farther than Distance from the corner tested before; remembers the point.
    bool IsDistance(const glm::vec3& point);
    // Puts the hero into the castle: its squad becomes the castle's garrisoned hero squad (in the
    // castle), the model hides and a garrison marker from CastleGarrisonPrefab stands
    // GARRISON_MARKER_OFFSET from the garrison point instead. Run() leaves the castle again.
    void HeroToGarrison(MapCastle* castle);

    // Another hero reaches this one within REACH_HERO_DISTANCE: a hero of the same player stops
    // there; another player's hero with a squad attacks this one (or the castle it is garrisoned
    // in). Returns whether the walking hero counts as arrived.
    bool ReachTo(DrawPath* drawPath, SceneObject* target) override;
    // The hero of the last contact attacks this one when it runs, has a squad and is closer than
    // CONTACT_BATTLE_DISTANCE; both stop first.
    void CheckDistanceForOtherHeroes();
    // The attacking hero at a battle start: in battle, BATTLE_STROKE_COST less allowance (not below
    // 0), and a step back from the target (none: in -x) so the figures do not overlap.
    void ProcessBattleStart(SceneObject* target);
    // Undoes ProcessBattleStart for a battle that is not fought: out of battle, back where it
    // stopped (world position) with the allowance it had then.
    void CancelBattleStart(const glm::vec3& stoppedAt, float strokeRange);
    // Starts a battle in which uniteSquad attacks this hero; withCamera switches the view to the
    // battle scene. False when no battle started.
    bool CreateBattle(UniteSquad* uniteSquad, bool withCamera);
    void DeleteBattle() override;
    // The hero whose own object carries the collider (its body or its contact sphere), none for
    // any other collider: a hero's vision volume, a child object reaching 25 units out, is not the
    // hero, so it neither meets another hero's contact sphere nor counts as a hero seen.
    static DrawPath* CarrierOf(const Collider& collider);
    // An object enters the contact sphere: a path marker of another player's hero turns that path
    // red from the marker on; another player's hero may start a battle.
    void OnTriggerEnter(Collider& other) override;

    // Drawn path, for the map screen and its tests.
    const std::vector<Ref<SceneObject>>& Points() const { return _points; }
    const std::vector<Ref<SceneObject>>& Lines() const { return _lines; }
    const std::vector<glm::vec3>& CornersPositions() const { return _cornersPositions; }
    SceneObject* LastDestinationTarget() const { return _lastDestinationTarget.Get(); }
    MapItem* LastDestinationTarget2() const { return _lastDestinationTarget2.Get(); }

    void Awake() override;
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<DrawPath>& table);

    bool IsHumanOwned() const override;
    std::optional<int> PlayerGold() const override;
    void SetPlayerGold(int gold) override;
    RaceOfUnites* Race() const override;
    // Offers the skill screen when the hero's player is the human player.
    void HeroLevelledUp(UniteSquad& squad) override;
    // Logged for the human player's hero only.
    void UniteProgressed(UniteProperties& unit, UniteProperties* replacement) override;
    // MaxStrokeRange = DefaultMaxStrokeRange.
    void ResetMaxStrokeRange() override;
    // MaxStrokeRange += DefaultMaxStrokeRange / 100 x percent.
    void AddMaxStrokeRangePercent(float percent) override;
    // The running game's presenter while this hero is the human player's; none otherwise.
    MapPresenter* HumanPresenter() const;

private:
    // The squad attacks this hero, or the castle the hero is garrisoned in. True only when a battle
    // against the hero itself started.
    bool DefendAgainst(UniteSquad* attacker, bool withCamera);
    void CheckPathChange();
    void SpendAllowance();
    // Takes the targeted map item once within reach, then stops.
    void PickUpTarget(::PlayerController* owner);
    // Whether the template is set and can be loaded; a missing one is reported once.
    bool IsUsable(const TemplateRef& marker);
    const TemplateRef& OrDefaultFinishPoint(const TemplateRef& marker);
    // A marker from a template at a position; none when the template is unset (reported once per
    // role: "corner", "finish", "dash") or missing.
    SceneObject* CreateMarker(const TemplateRef& marker, const std::string& role, const glm::vec3& position,
                              const glm::quat& rotation);
    void DrawCorners(int& firstOut);
    void DrawLines(int firstOut);

    std::vector<Ref<SceneObject>> _points;     // corner markers in drawing order; none where a marker failed
    std::vector<glm::vec3> _cornersPositions;  // raised positions of the drawn corners, parallel to _points
    glm::vec3 _agentPoint{0.0f};               // the path's last corner at the previous tick
    glm::vec3 _lastPoint{0.0f};                // the corner tested last by the spacing rule
    std::vector<Ref<SceneObject>> _lines;
    float _lastSpeed = 5.0f;  // base speed, world units per second; a running hero moves at twice this
    glm::vec3 _lastAgentPosition{0.0f};
    Ref<Animator> _animator;
    Ref<::HeroSounds> _heroSounds;  // the hero's sound player; none: the run sound plays on HeroSounds
    Ref<::AiHeroController> _aiHeroController;
    Ref<SceneObject> _lastDestinationTarget;  // the object the hero is heading for, or none
    Ref<MapItem> _lastDestinationTarget2;     // the site or hero behind it; chooses the finish marker
    Ref<Item> _curentTarget;                  // the map item tapped last, taken on arrival; or none
    Ref<UniteSquad> _currentUniteSquad;
    Ref<DrawPath> _otherDrawPath;  // the other hero of the last contact
    Ref<BattleController> _battleController;
    std::string _lastNavigationError;
    bool _hasAgentPoint = false;              // _agentPoint is forgotten while the agent has no path
    std::set<std::string> _missingTemplates;  // resource paths reported once each
    std::set<std::string> _reported;          // other content problems reported once each
};
