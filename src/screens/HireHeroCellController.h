#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class Button;
class HireUnitePanelController;
class Image;
class Text;

// One hireable hero squad of the hire panel: the hero's portrait, name and price (the price of
// the whole squad), and a hire button. The cell reads the template once, from a copy that goes
// at the end of the frame.
class HireHeroCellController : public Component {
public:
    static constexpr const char* TYPE_NAME = "HireHeroCellController";
    static constexpr const char* UNNAMED_HERO_KEY = "New hero";  // shown for a hero named when hired

    Ref<Text> MoneyText;
    Ref<Text> UniteNameText;
    Ref<Image> UniteImage;
    Ref<Button> HireButton;  // runs HireHero

    // Shows the hero of the template's first squad; without a hero the cell hides itself. The
    // name is the map hero's Name when set, else the hero unit's; a hero that gets its
    // name only when hired shows as a new hero.
    void Init(const std::string& heroSquadPrefabPath, HireUnitePanelController* panel);
    // Hires the squad as a new hero stationed in the castle; on success the second action sound
    // plays and the hire panel closes.
    void HireHero();
    // The info button: the castle screen's unit information panel shows the hero, without a player.
    void GetUniteInfo();
    // What the cell shows: the hero's name key and the squad's price.
    const std::string& UniteName() const { return _uniteName; }
    int Price() const { return _price; }
    const std::string& HeroSquadPrefab() const { return _heroSquadPrefab; }

    static void DescribeFields(FieldTable<HireHeroCellController>& table);

private:
    Ref<HireUnitePanelController> _hireUnitePanelController;
    std::string _heroSquadPrefab;
    std::string _uniteName;
    int _price = 0;
    std::string _heroUnitePrefab;  // the hero unit's own template
};
