#pragma once

#include "map/MapBattleOffer.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/WinChanceLabel.h"

#include <optional>

class SceneObject;
class Text;

// The prompt before a battle the human player's hero starts against a hero or a castle: whom it
// attacks, its chance to win (counted while the prompt shows) and three choices, "Fight" (the
// battle as always), "Instant" (fought unseen at once, then its result and loot) and "Back" (or
// Escape: no battle, the hero stays where it stopped, MapBattleOffer::Decline). While it shows the
// map takes no taps and Space does not end the turn. The controller's object stays active, so
// that the map finds it; it shows and hides Screen.
class BattlePromptController : public Component {
public:
    static constexpr const char* TYPE_NAME = "BattlePromptController";
    static constexpr const char* ENEMY_KEY = "Enemy: {0}";
    static constexpr const char* GARRISON_KEY = "Behind the walls the garrison still holds the castle: {0}";

    Ref<SceneObject> Screen;  // the shown part; this component's object when left empty
    Ref<Text> EnemyText;      // "Enemy: {0}" with the defending hero's or castle's name
    Ref<Text> ChanceText;     // the chance to win, or the counting text
    Ref<Text> GarrisonText;   // GARRISON_KEY with the garrison's units; hidden without one

    // The prompt of the running scene, or none.
    static BattlePromptController* Current();

    // Shows the prompt for the offer and starts counting its chance; an open prompt's offer is
    // replaced (its estimate cancelled).
    void Open(const MapBattleOffer& offer);
    bool IsShown() const;
    // The choices: the prompt hides, its estimate stops, and the battle starts.
    void Fight();
    void Instant();
    // The way back: the prompt hides, its estimate stops, and the offer is declined.
    void Back();

    void Tick(float dt) override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<BattlePromptController>& table);

    // The chance being shown (for tests): -1 while counting or closed.
    int ShownPercent() const { return _chance.Percent(); }

private:
    SceneObject& ScreenObject() const;
    void Choose(bool instant);
    // Hides the prompt and lets go of its offer, which is returned.
    std::optional<MapBattleOffer> Close();

    std::optional<MapBattleOffer> _offer;
    WinChanceLabel _chance;
};
