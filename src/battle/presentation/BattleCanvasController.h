#pragma once

#include "battle/Teams.h"
#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class BattleController;
class Image;
class ItemInventory;
class SceneObject;
class SimpleInventoryPanelController;
class Text;
class UiUniteIndication;
class UnitePanelController;
class UniteProperties;

// The battle screen: twelve unit indications, the frames of the acting unit and its targets, the
// command buttons, information mode, the unit information panel and the result and loot panels.
// Its buttons call the battle's commands through the actions below.
class BattleCanvasController : public Component {
public:
    static constexpr const char* TYPE_NAME = "BattleCanvasController";
    static constexpr const char* _infoOnSprite = "Prefabs/UI/ui_sprites/sheikah-eye";       // information mode off
    static constexpr const char* _infoOffSprite = "Prefabs/UI/ui_sprites/sheikah-eye-red";  // information mode on
    static constexpr const char* _autoBattleStartSprite = "Prefabs/UI/ui_sprites/crossed-swords";
    static constexpr const char* _autoBattleStopSprite = "Prefabs/UI/ui_sprites/crossed-swords-red";
    static constexpr const char* _gridSprite = "Prefabs/UI/ui_sprites/grid1";       // grid off
    static constexpr const char* _gridNoSprite = "Prefabs/UI/ui_sprites/grid_no1";  // grid on
    static constexpr const char* LOOT_TITLE_KEY = "Loot";
    static constexpr const char* LOST_TITLE_KEY = "Lost";
    static constexpr const char* OUT_OF_REACH_KEY = "{0} is out of reach";
    static constexpr double MESSAGE_SECONDS = 3.0;  // a notice stays this long on the message line

    Ref<SceneObject> OkPanel;  // the result panel
    Ref<Text> OkText;
    Ref<Text> OkDetails;         // the losses of both sides and the experience gained, under OkText
    Ref<SceneObject> LootPanel;  // shown after the result panel when there is loot
    // The loot panel's title: "Loot" after a victory, "Lost" after a defeat (what the winner took).
    Ref<Text> LootTitle;
    Ref<Text> LootText;                            // the names of the loot, in the player's language
    Ref<SimpleInventoryPanelController> LootList;  // the loot's icons; a tap describes the item
    Ref<Image> AutoBattleImage;
    Ref<Image> InfoImage;
    Ref<Image> GridButtonImage;
    Ref<SceneObject> ButtonsPanel;  // Defence, Retreat, Pass
    Ref<SceneObject> AutoBattleButton;
    Ref<Text> TurnText;                    // whose turn it is
    Ref<Text> MessageText;                 // the battle's message line; its parent shows and hides with it
    TemplateRef SelectedImagePrefab;       // frame of the acting unit
    TemplateRef TargetImagePrefab;         // frame of a possible target
    Ref<UnitePanelController> UnitePanel;  // the unit information panel (hidden until used)

    void SetAvailableTargetImageBorder(UiUniteIndication& indication, bool isTarget);
    void SetAvailableTargetsImagesBorders(const std::vector<UiUniteIndication*>& indications);
    void DestroyAllBorders();
    int BorderCount() const;
    void SetInfoOnOff();
    void SetInfoOnOff(bool infoOn);
    bool GetInfoState() const { return _infoOn; }
    // The indication of a cell, or none.
    UiUniteIndication* FindIndication(int line, int position, Teams team) const;
    std::vector<UiUniteIndication*> Indications() const;
    // Opens the information panel on a unit.
    void ShowUnitePanel(UniteProperties& unite);
    void CloseUnitePanel();
    // The result panel; the loot is shown on the loot panel after it. details: the text under the
    // result (losses and experience), none for no text.
    void ShowResult(const std::string& text, bool isWin, const std::vector<Ref<ItemInventory>>& loot,
                    const std::string& details = "");
    // Shows a notice on the message line for MESSAGE_SECONDS; an empty text hides the line.
    void ShowMessage(const std::string& text);
    // A tap chose a unit while the battle waits for the human player: one of the acting unit's
    // targets is attacked (BattleController::SetBattlePositionForAction); for any other the message
    // line says it is out of reach.
    void ChooseUnit(UniteProperties& unit);
    void SetAutoBattleImage(bool on);
    void SetGridImage(bool on);
    void ShowCommands(bool shown);

    // Button actions.
    void Defence();
    void Retreat();
    void Pass();
    void AutoBattle();
    void ActivateGrid();
    void InfoOnOff();
    void ResultOk();
    void LootOk();

    static void DescribeFields(FieldTable<BattleCanvasController>& table);

    // Shows the canvas with nothing but the result and loot panels, over the map, which waits
    // (a battle fought unseen); false gives the other parts back as they were.
    void ShowResultOnly(bool only);

private:
    BattleController* Battle();

    Ref<BattleController> _battleController;
    std::vector<Ref<SceneObject>> _borders;
    std::vector<Ref<ItemInventory>> _loot;
    bool _lootIsWin = true;  // the loot was won (else lost)
    int _messageRound = 0;   // the notice whose hiding is pending
    bool _infoOn = false;
    std::vector<Ref<SceneObject>> _hiddenForResult;  // parts ShowResultOnly hid
    bool _resultOnly = false;
    glm::vec4 _backdropColor{0.0f};  // the canvas colour while not ShowResultOnly
};
