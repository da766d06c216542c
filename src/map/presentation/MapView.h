#pragma once

#include "map/MapPresenter.h"
#include "platform/Component.h"
#include "platform/Ref.h"

#include <cstdint>

class MainController;
class MapItem;
class SceneObject;
class World;

// Shows the running mission game on its map screen: the parts the scene names on MainController
// (resources panel, day panel, enemy-turn banner, end-turn button, selection pictures and
// allowance, plus button, the two consoles, the help button and its tips), the floating site labels, the squad preview,
// the shop screen and the castle screen (with its two-heroes form) of the scene, and the mission's panels through the
// scene's MissionScreen. The window run attaches one after loading a mission; a headless run has none, so nothing is
// shown. Tests that check the map screen attach it the same way.
class MapView : public Component, public MapPresenter {
public:
    static constexpr const char* TYPE_NAME = "MapView";
    static constexpr const char* HEROES_KEY = "Heroes";  // the hero name label with no hero selected

    // Attaches a view to the world's running mission game (MainController::CurrentMainController,
    // else the first one in the scene), added once on the game's object. None without a game.
    // Scene-named parts without the component they stand for are reported when the view binds to
    // the game, once.
    static MapView* Attach(World& world);
    MainController* Game() const { return _main.Get(); }

    ~MapView() override;
    void OnDestroy() override;

    void ResourcesChanged() override;
    void DayStarted(PlayerController* acting) override;
    void EnemyTurnShown(bool shown) override;
    void EndTurnPulse(bool on) override;
    void PlusButtonShown(bool shown) override;
    void HeroPortraitShown(const std::string& sprite) override;
    // With no hero selected the label names the arrows beside it ("Heroes").
    void HeroNameShown(const std::string& name) override;
    void CastlePictureShown(const std::string& sprite) override;
    void AllowanceShown(int left, int full) override;
    bool DebugLine(const std::string& line) override;
    void UserLine(const std::string& text) override;
    void ShopOpened(Inventory& hero, Inventory& shop) override;
    void SquadTargeted(MapUnite* squad, bool showNow) override;
    void CatacombsTargeted(MapCatacombs* catacombs) override;
    void GuardsTargeted(MapCatacombs& catacombs, bool showNow) override;
    void TargetLabelsShown() override;
    void SquadLabelHidden() override;
    void OpenCastle(MapCastle& castle) override;
    void OpenTwoHeroes(DrawPath& hero1, DrawPath& hero2) override;
    void OfferHeroSkills(UniteSquad& squad) override;
    void ShowPlusButton(bool shown) override;
    void OpenCarrer(PlayerController& player) override;
    void TipsOffered(int day) override;
    bool BattleOffered(const MapBattleOffer& offer) override;
    // Opens the tips offered while a dialog was being read, once it has been read; hands the
    // diagnostic lines written since the last frame to the debug log.
    void Tick(float dt) override;

private:
    // A neutral squad or guarded catacombs aimed at: the preview holds the squad, the squad label
    // names the site (showNow: at once).
    void SquadSiteTargeted(MapItem& site, bool showNow);
    // The tips open now unless a dialog is being read; then they wait for it.
    void OpenTipsWhenFree();

    void Bind(MainController& main);
    // The component T on the part the game names, or none.
    template <class T>
    T* Part(Ref<SceneObject> MainController::*part) const;
    template <class T>
    void CheckPart(Ref<SceneObject> MainController::*part, const char* field, const char* component) const;

    Ref<MainController> _main;
    // The name of the human player's selected hero, or "Heroes" for none, in the loaded language.
    void ShowSelectedHeroName();
    unsigned _languageLoads = 0;  // LanguagesController::Loads() when the texts were last placed
    int _tipsDay = -1;            // the day the tips were offered on while a dialog ran; -1 for none
    std::uint64_t _logSeen = 0;   // the number of the last diagnostic line the debug log was given
};
