#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class Button;
class HireUnitePanelController;
class Image;
class Text;

// One hireable unit of the hire panel: the unit's portrait, name and price, and a hire button.
// The cell reads the unit template once, from a copy that goes at the end of the frame.
class HireUniteCellController : public Component {
public:
    static constexpr const char* TYPE_NAME = "HireUniteCellController";

    Ref<Text> MoneyText;
    Ref<Text> UniteNameText;
    Ref<Image> UniteImage;
    Ref<Button> HireButton;  // runs HireUnite

    // Shows the unit of the template; a template without a unit record hides the cell.
    void Init(const std::string& unitePrefabPath, HireUnitePanelController* panel);
    // Hires the unit into the castle's garrison; on success the second action sound plays and the
    // hire panel closes.
    void HireUnite();
    // The info button: the castle screen's unit information panel shows the unit template, read with
    // the human player so that the promotion preview shows the profession it leads to.
    void GetUniteInfo();
    // What the cell shows: the unit's name key and its price.
    const std::string& UniteName() const { return _uniteName; }
    int Price() const { return _price; }
    const std::string& UnitePrefabPath() const { return _unitePrefabPath; }

    static void DescribeFields(FieldTable<HireUniteCellController>& table);

private:
    Ref<HireUnitePanelController> _hireUnitePanelController;
    std::string _uniteName;
    int _price = 0;
    std::string _unitePrefabPath;
};
