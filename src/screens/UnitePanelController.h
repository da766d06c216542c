#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"

#include <map>
#include <string>

class CareerUniteStage;
class CarrierPanelController;
class Image;
class PlayerController;
class Text;
class UniteProperties;
class Widget;

// The unit information panel: the unit's portrait, name, description and stat sheet in two
// columns, and, for a unit on a career path, the promotion preview. The panel is this component's
// object.
class UnitePanelController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "UnitePanelController";

    Ref<Widget> UnitePropertiesPanel1;
    Ref<Widget> UnitePropertiesPanel2;
    Ref<Image> TargetUniteImage;
    Ref<Text> UniteNameText;
    Ref<Text> UniteDescriptionText;
    Ref<::CarrierPanelController> CarrierPanelController;  // the promotion preview, or none

    // Descriptions (text keys) by unit name, for units without a description of their own.
    static const std::map<std::string, std::string> UnitesDescriptions;

    // Shows the panel on the unit; nothing more without one. playerController names the player
    // whose career trees the preview reads for a unit in no player's squad (hiring, careers); it
    // may be none.
    void Init(UniteProperties* targetUnite, PlayerController* playerController);
    // Clears the promotion preview, then hides the panel.
    void Close() override;
    UniteProperties* TargetUnite() const { return _targetUnite.Get(); }
    // The player the last Init was given, or none.
    PlayerController* Player() const { return _playerController.Get(); }

    // The description key the panel shows for the unit: its own, else the table's for its name.
    static std::string DescriptionKey(const UniteProperties& unite);
    // The unit's career stage: in the race of the player whose hero leads the unit's squad, else in
    // the race of playerController; none outside every career tree.
    static CareerUniteStage* FindCareerStage(UniteProperties& unite, PlayerController* playerController);

    static void DescribeFields(FieldTable<UnitePanelController>& table);

private:
    void InitCarrier(UniteProperties& unite, PlayerController* playerController);

    Ref<UniteProperties> _targetUnite;
    Ref<PlayerController> _playerController;
};
