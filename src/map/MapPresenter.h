#pragma once

#include <string>

class DrawPath;
class Inventory;
class MapBattleOffer;
class MapCastle;
class MapCatacombs;
class MapUnite;
class PlayerController;
class UniteSquad;

// What the adventure map shows the human player. The map and turn rules call these only when the
// running game has a presenter attached (MainController::Presenter()), and only for what concerns
// the human player; a game without one (a headless run) plays the same rules with nothing shown.
// Every call has an empty default, so a presenter overrides what it shows.
//
// The presenter never changes the game; the player's choices come back through the rules'
// commands: MainController's buttons (NextPlayersExecute, TargetHeroRun, the selection steps),
// MapInput's taps on the map, and the screens' own controllers.
class MapPresenter {
public:
    virtual ~MapPresenter() = default;

    // The human player's gold or the day changed: the resources panel shows the running game's
    // human player's gold and its day.
    virtual void ResourcesChanged() {}
    // A new day began in the human player's turn: the day panel opens for the acting player (it
    // shows the day, the player's daily income and its numbers of castles and mines, and stays
    // closed for a player that is none or not IsMine), and its sound plays.
    virtual void DayStarted(PlayerController* /*acting*/) {}
    // The banner shown while computer players act.
    virtual void EnemyTurnShown(bool /*shown*/) {}
    // The end-turn button's attention pulse: on once every hero of the human player has walked
    // its fill, off when a turn ends.
    virtual void EndTurnPulse(bool /*on*/) {}
    // The button shown while the selected hero has unspent skill points.
    virtual void PlusButtonShown(bool /*shown*/) {}
    // The portrait of the human player's selected hero (a sprite resource path).
    virtual void HeroPortraitShown(const std::string& /*sprite*/) {}
    // The name of the human player's selected hero, as the player reads it; empty with none.
    virtual void HeroNameShown(const std::string& /*name*/) {}
    // The picture of the human player's selected castle (a sprite resource path).
    virtual void CastlePictureShown(const std::string& /*sprite*/) {}
    // The selected hero's movement allowance, shown as "{left}/{full}" in whole world units.
    virtual void AllowanceShown(int /*left*/, int /*full*/) {}
    // Offers a numbered line to the debug log; true when the log took it, shown or hidden (the
    // rules count only the lines taken).
    virtual bool DebugLine(const std::string& /*line*/) { return false; }
    // A message to the player on the message line.
    virtual void UserLine(const std::string& /*text*/) {}
    // A hero of the human player reached a shop: the shop screen trades between the two.
    virtual void ShopOpened(Inventory& /*hero*/, Inventory& /*shop*/) {}

    // The human player's hero aims at a neutral squad: the squad preview holds its units and the
    // squad label names it; showNow shows the label at once, else it shows with the path
    // (TargetLabelsShown). None: the label lets go of its squad and hides.
    virtual void SquadTargeted(MapUnite* /*squad*/, bool /*showNow*/) {}
    // The human player's hero aims at catacombs: their label shows while they are explored.
    // None: the label lets go and hides.
    virtual void CatacombsTargeted(MapCatacombs* /*catacombs*/) {}
    // The human player's hero aims at guarded catacombs: as SquadTargeted, with their guards in the
    // preview and their name on the squad label.
    virtual void GuardsTargeted(MapCatacombs& /*catacombs*/, bool /*showNow*/) {}
    // A new path of the human player's selected hero is drawn: the labels of its target show
    // (the squad label while its squad is on the map, the catacombs label for explored catacombs).
    virtual void TargetLabelsShown() {}
    // The drawn path was cleared: the squad label hides and keeps its squad.
    virtual void SquadLabelHidden() {}

    // The human player's hero rose a level: the skill screen opens for its squad when it lists at
    // least one skill the hero can learn.
    virtual void OfferHeroSkills(UniteSquad& /*squad*/) {}
    // The main screen's plus button (the selected hero has skill points to spend).
    virtual void ShowPlusButton(bool /*shown*/) {}
    // The castle screen opens on a castle of the human player (its hero moved in, or the player
    // chose the castle or the hero stationed in it); an open screen on that castle shows it again.
    virtual void OpenCastle(MapCastle& /*castle*/) {}
    // Two heroes of the human player met: the castle screen in its two-heroes form trades units
    // and items between their squads and bags.
    virtual void OpenTwoHeroes(DrawPath& /*hero1*/, DrawPath& /*hero2*/) {}
    // The career tree screen opens on the player's career trees.
    virtual void OpenCarrer(PlayerController& /*player*/) {}
    // A new game of a first mission began on the given day: the help button starts its attention
    // pulse and the helpful tips open, once a day until the player has read them through.
    virtual void TipsOffered(int /*day*/) {}
    // The human player's hero is about to attack a hero or a castle: the prompt shows the chance
    // to win and offers Fight and Instant, which come back through offer.Accept(instant). False:
    // nothing is shown and the battle starts at once.
    virtual bool BattleOffered(const MapBattleOffer& /*offer*/) { return false; }
};
