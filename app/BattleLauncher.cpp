/*
 * Sets up a battle and its screen in a freshly loaded world, going from the battle scene to the
 * two squads, the screen and last the controller that ties them together. A step that fails
 * returns at once with a message, so the controller is made only when everything it refers to
 * exists. Open only schedules the fight, which begins after it has returned.
 */
#include "BattleLauncher.h"

#include "battle/BattleController.h"
#include "battle/presentation/BattleView.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/UniteSquad.h"

namespace {
Result<UniteSquad*> MakeSquad(World& world, const std::string& path, SceneObject* parent) {
    auto made = world.Instantiate(path, parent);
    if (!made) return Result<UniteSquad*>::Fail("the squad \"" + path + "\" cannot be made: " + made.Error());
    UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(*made);
    if (!squad) return Result<UniteSquad*>::Fail("\"" + path + "\" is not a squad template (it has no UniteSquad)");
    // Init comes before the emptiness check, so Unites is judged as Init leaves it.
    squad->Init();
    if (squad->Unites.empty()) return Result<UniteSquad*>::Fail("the squad \"" + path + "\" has no units");
    return Result<UniteSquad*>::Ok(squad);
}
}  // namespace

Result<BattleController*> BattleLauncher::Open(World& world, const std::string& squadA, const std::string& squadB,
                                               const std::string& battleScene) {
    using R = Result<BattleController*>;
    auto loaded = world.LoadSceneFromText("<Scene name=\"Battle\"></Scene>", "battle");
    if (!loaded) return R::Fail(loaded.Error());
    std::string scenePath = battleScene.empty() ? BattleController::DefaultBattleScenePrefabPath : battleScene;
    auto scene = world.Instantiate(scenePath, nullptr);
    if (!scene) return R::Fail("the battle scene \"" + scenePath + "\" cannot be made: " + scene.Error());

    SceneObject* squads = world.CreateObject("Squads");
    auto attacker = MakeSquad(world, squadA, squads);
    if (!attacker) return R::Fail(attacker.Error());
    auto defender = MakeSquad(world, squadB, squads);
    if (!defender) return R::Fail(defender.Error());

    auto screen = world.Instantiate(BATTLE_SCREEN_PATH, nullptr);
    if (!screen) return R::Fail("the battle screen cannot be made: " + screen.Error());
    BattleView* view = (*screen)->GetComponentInChildren<BattleView>(true);
    if (!view) return R::Fail(std::string(BATTLE_SCREEN_PATH) + " has no BattleView");
    view->QuitWhenCleared = true;

    SceneObject* holder = world.CreateObject("BattleController");
    auto* battle = holder->AddComponent<BattleController>();
    battle->Team1 = *attacker;
    battle->Team2 = *defender;
    battle->PlayerSquad = *attacker;
    battle->LastBattleScene = *scene;
    view->Attach(battle);
    // The delayed start holds a Ref instead of the bare pointer and asks it again when the step
    // runs: if it yields null by then, no battle starts. The view is attached before this, so it
    // is in place when StartBattle runs.
    Ref<BattleController> started = battle;
    world.After(*holder, 0.0, [started] {
        if (auto* running = started.Get()) running->StartBattle(nullptr);
    });
    return R::Ok(battle);
}
