#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "units/CareerUniteStage.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class CameraMove1;
class DrawPath;
class MapCastle;
class MapGoldMine;
class MapPresenter;
class RaceOfUnites;
class SceneObject;
class UniteSquad;

// One player of a mission game, human (IsMine) or computer: its heroes, castles and gold mines,
// its gold and daily income, and its selection of a hero and a castle with the map-screen display
// that goes with it. A castle is in the MapCastles of at most one player, whose castle's Owner
// it is; likewise a gold mine and PlayerGoldMines.
class PlayerController : public Component {
public:
    static constexpr const char* TYPE_NAME = "PlayerController";
    static constexpr int MINE_GOLD_COST = 200;      // price of taking a gold mine
    static constexpr int MINE_GOLD_PER_DAY = 100;   // daily income per owned gold mine
    static constexpr int CASTLE_GOLD_PER_DAY = 50;  // daily income per owned castle
    static constexpr int BASE_GOLD_PER_DAY = 50;    // every player's income, even with nothing owned
    static constexpr const char* DEFAULT_ICON_PATH = "Prefabs/UI/ui_sprites/person1";
    static constexpr double EXECUTE_DELAY = 0.01;         // seconds before a delayed Execute runs
    static constexpr int GARRISON_HIRE_GOLD = 600;        // computer player: above this, garrisons are filled up
    static constexpr int HERO_HIRE_GOLD = 1500;           // computer player: above this, a hero is hired
    static constexpr int HERO_HIRE_COUNT = 2;             // computer player: below this many heroes, a hero is hired
    static constexpr int MINE_TARGET_GOLD = 300;          // computer player: above this, gold mines are destinations
    static constexpr float TARGET_TOLERANCE = 100.0f;     // world units around the nearest destination
    static constexpr int MAX_DECISIONS_PER_HERO = 8;      // sendings of one hero in one turn at most
    static constexpr double IDLE_DECISION_SECONDS = 2.0;  // a computer hero standing this long is decided on again

    int MainControllerIndex = 0;  // position in MainController::PlayerControllers
    std::vector<Ref<DrawPath>> MapHeroes;
    Ref<DrawPath> TargetMapHero;  // selected hero, or none
    std::vector<Ref<MapCastle>> MapCastles;
    Ref<MapCastle> TargetMapCastle;  // selected castle, or none
    bool IsMine = false;             // the human player
    std::vector<Ref<MapGoldMine>> PlayerGoldMines;
    Ref<::CameraMove1> MainCameraMove;              // the map camera controller, found by Init
    std::vector<Ref<SceneObject>> PriorityTargets;  // computer player's preferred destinations
    std::vector<Ref<SceneObject>> AIExceptions;
    std::vector<Ref<SceneObject>> AICatacombsExceptions;
    std::vector<Ref<SceneObject>> AICastlesExceptions;
    std::vector<Ref<SceneObject>> AIHeroesExceptions;
    bool NeedsExceptAllMines = false;  // computer player never aims at gold mines
    bool NeedsNoHire = false;          // computer player never hires
    std::string Name;                  // shown on the map screen
    glm::vec4 Color{1.0f};             // the player's flags

    int Gold() const { return _gold; }
    // Also refreshes the resources panel when this is the human player of the running game.
    // Writes past the gold ledger: play changes gold through AddIncome and Spend.
    void SetGold(int gold);
    // Gold earned (daily income, sales) and paid (mines, hiring, healing, purchases), written in
    // the gold ledger. Amounts below 0 are taken as 0; the ledger records what actually changed
    // when the sum stops at the end of the int range.
    void AddIncome(int amount);
    void Spend(int amount);
    // Moves gold to the given amount through the ledger: income when it grows, spending when it
    // shrinks.
    void ChangeGoldTo(int gold);
    // The gold ledger: the gold when it was opened (the player's start, or ResetGoldLedger) and
    // every income and spending since. Gold() equals StartGold() + GoldIncome() - GoldSpending()
    // while all gold moves through the ledger.
    int StartGold() const { return _startGold; }
    long long GoldIncome() const { return _goldIncome; }
    long long GoldSpending() const { return _goldSpending; }
    // The player learns a profession of its race's career tree (CareerUniteStage::LearnProfession:
    // parent first, one profession per branch point), paid from its gold through the ledger. A
    // refusal changes nothing and tells why; the career screen, the computer and tests call this.
    CareerUniteStage::Learned LearnProfession(CareerUniteStage& stage, CareerUniteStage* parent);
    // The refusal LearnProfession would give now, without learning.
    CareerUniteStage::LearnRefusals CheckLearnProfession(const CareerUniteStage& stage,
                                                         const CareerUniteStage* parent) const;
    // Opens the ledger again at the current gold (a restored game, a test's set-up).
    void ResetGoldLedger();
    // 50 per castle + 100 per gold mine + 50.
    int GoldPerDay() const;
    // Active castles of the scene, in scene order, not owned by this player and not capital cities.
    std::vector<MapCastle*> ForeignCastles() const;
    // Active gold mines of the scene, in scene order, not owned by this player.
    std::vector<MapGoldMine*> ForeignMapGoldMines() const;
    // The first owned castle that is a capital city, or none.
    MapCastle* CapitalCityCastle() const;
    // The first race record on the player object or below; looked up on first use, none without.
    ::RaceOfUnites* RaceOfUnites();

    // The castle is in MapCastles, the mine in PlayerGoldMines.
    bool Owns(const MapCastle* castle) const;
    bool Owns(const MapGoldMine* mine) const;

    // Pays the cost when there is enough gold.
    bool TryGetGold(int cost);
    // Adds the day's income and returns it.
    int GetDayGold();
    void GetResourcesByDay() { GetDayGold(); }
    // Takes a mine this player does not own yet for MINE_GOLD_COST; false without enough gold.
    bool GetNewMine(MapGoldMine* mine);
    void RemoveMine(MapGoldMine* mine);
    void AddNewMapCastle(MapCastle* castle);
    void RemoveCastle(MapCastle* castle);
    bool IsAIException(const SceneObject* object) const;

    void SetTargetMapHero(DrawPath* hero);
    // followCamera false: the castle is selected (its picture shows) and the camera stays where it
    // is, as after a tap that also plans a path.
    void SetTargetMapCastle(MapCastle* castle, bool followCamera = true);
    void NextTargetMapHero();
    void LastTargetMapHero();
    void NextTargetMapCastle();
    void LastTargetMapCastle();
    // Shows the selected hero's allowance as "{0}/{1}".
    void SetUiSteps();
    void WaitAndTryGetPlus();

    // New-day passes.
    void RestoreAllHeroSteps();
    void ReloadAllEffects(bool nextDay);
    void DeactivateAllHeroVisor();

    // The player's turn begins.
    void Execute(bool resetTargetHero);
    void WaitAndExecute(double seconds);
    void WaitAndExecute() { WaitAndExecute(EXECUTE_DELAY); }
    // Ends this player's turn.
    void NextPlayerController();
    // The player's moves are chosen by the computer rule: a computer player, or the human player
    // while the game plays itself (MainController::Autoplay).
    bool IsComputerPlayed() const;

    // Computer turn, one pass each: resurrects, then heals every unit, paid from the gold.
    void ProcessHealSquads(const std::vector<UniteSquad*>& squads);
    // Hires one unit into each squad in a castle that has a free position (its hero's LastCastle).
    void ProcessHireUnitsToSquads(const std::vector<UniteSquad*>& squads);
    // Chooses the computer hero to move next (nothing while the selected one runs).
    void NextTargetMapHeroForAi();
    // The destinations of a computer decision: the existing priority targets, else the foreign
    // castles not excepted followed (above MINE_TARGET_GOLD, unless all mines are excepted) by the
    // foreign gold mines.
    std::vector<SceneObject*> AiDestinations() const;
    // The destination drawn among those closer to the reference point than the nearest one plus
    // TARGET_TOLERANCE; none for an empty list.
    static SceneObject* ChooseDestination(const std::vector<SceneObject*>& destinations, const glm::vec3& reference);
    // The squad has a dead or wounded unit, or a free position.
    static bool NeedsRest(UniteSquad& squad);
    // The owned castles without a garrisoned hero, nearest to the reference point first.
    std::vector<MapCastle*> FreeCastlesByDistance(const glm::vec3& reference) const;
    // The computer turn's reference point: the capital, else the hero's position.
    glm::vec3 ReferencePoint(DrawPath& hero) const;
    // Hires a hero in a castle without a garrisoned hero when the rules allow (once a turn).
    bool TryHireHeroForAi();

    // Gives heroes and castles to this player and applies the scene's selection again.
    void Init();

    // Every player carries a MapInput; it reads taps on the map while the player is the human one.
    void Awake() override;
    void Start() override;
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<PlayerController>& table);

private:
    // The human player of the running game: the one whose selection the map screen shows.
    bool IsUserPlayer() const;
    // The running game's presenter while this is its human player; none otherwise.
    MapPresenter* UserPresenter() const;
    void ExecuteHumanTurn(bool resetTargetHero);
    void ExecuteComputerTurn(bool resetTargetHero);
    // Sends the hero to the object with an immediate run and counts the decision.
    void SendHero(DrawPath& hero, SceneObject& destination);
    // The hero is done for this turn: it moved too often, found nothing or stood still.
    bool IsDoneForTurn(const DrawPath* hero) const;
    void MarkDoneForTurn(DrawPath* hero);
    // The computer turn ends: the per-turn records are cleared and the next player acts.
    void EndComputerTurn();
    // A battle is being fought or its result waits to be confirmed.
    bool BattleInProgress() const;
    // Every hero with skill points learns the computer's choice of skill
    // (AvailableEffectsLevelOfHero::GetAvailableWithMaxPriority) until it has no points or no
    // skill is left on offer.
    void LearnSkillsForAi();
    // Shows PlusButton exactly when the hero's squad has unspent skill points.
    void ShowPlusButton(DrawPath* hero);

    Ref<DrawPath> _lastTargetMapHero;  // the last hero selected while its squad was alive
    int _gold = 500;
    // The gold ledger; opened at the player's start.
    int _startGold = 500;
    long long _goldIncome = 0;
    long long _goldSpending = 0;
    std::vector<Ref<SceneObject>> _aiExceptions;  // union of the four exception lists
    Ref<::RaceOfUnites> _raceOfUnites;
    bool _wasHiringHero = false;  // a hero was hired in the current computer turn
    // Per computer turn: how often each hero was sent, and the heroes done for the turn.
    std::vector<std::pair<Ref<DrawPath>, int>> _decisions;
    std::vector<Ref<DrawPath>> _doneForTurn;
    bool _computerTurn = false;         // a computer turn of this player is under way
    int _pendingExecutes = 0;           // delayed Execute steps not yet run
    double _idleSeconds = 0.0;          // time the computer turn has stood without a moving hero
    glm::vec3 _lastHeroPosition{0.0f};  // the selected hero's position at the previous frame tick
};
