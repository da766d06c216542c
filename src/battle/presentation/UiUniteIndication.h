#pragma once

#include "battle/BattleUniteTeamPosition.h"
#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/DraggedWidget.h"
#include "screens/DropTarget.h"

#include <string>

class BattleCanvasController;
class BattleController;
class SceneObject;
class UiUniteBattlePanel;
class UniteProperties;

// One cell of the battle screen: shows the unit of the battle cell with the same line, position
// and team. Hit texts are shown one after another: a damage text that arrives while another is on
// display waits DAMAGE_RETRY seconds.
//
// Inside a squad grid (TeamUnitesPanelController) of a management screen it is one cell of that
// grid: a tap runs the screen's move flow (Swap), its unit display can be dragged onto another cell
// when the cell's button is a DragButton, and a potion's icon dropped on it is used on its unit.
class UiUniteIndication : public Component, public BattleUniteTeamPosition, public DropTarget {
public:
    static constexpr const char* TYPE_NAME = "UiUniteIndication";
    static constexpr double HIT_TEXT_TIME = 1.0;         // seconds a hit text stays
    static constexpr double EXPERIENCE_TEXT_TIME = 3.0;  // seconds an experience text stays
    static constexpr double DAMAGE_RETRY = 2.0;          // seconds a second damage text waits

    Ref<UniteProperties> Unite;  // none: the cell is empty
    TemplateRef ContentPrefab;   // the panel shown for a unit

    void InitUnite(UniteProperties* unite, bool reverse);
    // The picture at the resource path, mirrored when reverse: the mirrored picture is shipped
    // beside it as "<folder>/Mirrored/<name>"; without one the picture is shown as it is.
    void SetUniteImage(const std::string& spritePath, bool reverse);
    static std::string MirroredSpritePath(const std::string& spritePath);
    void SetHpText(int hp, int maxHp);
    void SetDamage(int damage, bool block);
    void SetHealing(int amount);
    // The message is a text key; empty shows the key "Missing".
    void SetMiss(const std::string& message);
    // points 0 or less: a level gained ("Level"), else "+{0}".
    void SetExperiance(int points);
    void InitEffects();
    void InitEffects(double seconds);
    void Clear();
    // A tap: in a squad grid Swap(); in a battle chooses the unit as the target, or in information
    // mode opens its information panel.
    void OnTap();
    // The tap or drop on this grid cell: handed to the screen that owns the grid.
    void Swap();
    // The unit display's drag as the pointer makes it (tests call these as the widget system does):
    // the cell becomes the selected cell of its grid with the highlight, the display follows the
    // pointer and the cell under the release takes it; with none it returns to this cell.
    bool BeginDrag(const glm::vec2& point);
    void DragTo(const glm::vec2& point);
    void EndDrag(const glm::vec2& point);
    bool IsDragged() const { return _drag.IsCarrying(); }
    bool OnItemDropped(UiItemInventory& icon) override;
    bool OnUniteDropped(UiUniteIndication& source) override;

    UiUniteBattlePanel* Panel() const { return _panel.Get(); }
    bool IsReverse() const { return _reverse; }
    bool IsShowingDamage() const { return _activatedSetDamage; }
    // The hit text on display, empty when none.
    std::string ShownHitText() const;

    void Awake() override;
    static void DescribeFields(FieldTable<UiUniteIndication>& table);

private:
    void ShowPlate(const glm::vec4& color, const std::string& text, double seconds);
    bool IsVisible() const;
    BattleController* Battle();

    Ref<SceneObject> _content;
    Ref<UiUniteBattlePanel> _panel;
    Ref<BattleController> _battleController;
    bool _reverse = false;
    bool _activatedSetDamage = false;
    int _plateSerial = 0;
    DraggedWidget _drag;  // a newer text keeps an older one's hiding from taking it away
};
