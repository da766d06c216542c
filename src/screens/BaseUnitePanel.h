#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class ItemPanelController;
class UniteProperties;
class UnitePanelController;
class Widget;

// What every management panel that shows units shares: the unit's stat sheet and the hero sheet,
// built as columns of lines from TextPrefab; the unit and item information panels, created from
// their templates on first use as hidden children of this panel; and the panel's button sounds.
class BaseUnitePanel : public Component {
public:
    static constexpr const char* MAXIMUM_KEY = "Maximum";
    static constexpr const char* MAX_COUNT_UNITES_KEY = "Max count unites";

    TemplateRef TextPrefab;                    // one sheet line (a Text, best a UnitePropertiesLine)
    TemplateRef UnitePropertiesPanelPrefab;    // the unit information panel
    TemplateRef ItemPropertiesPanelPrefab;     // the item information panel
    std::string ActionSound = "Sounds/Click";  // empty: none
    std::string ActionSound2 = "Sounds/GetThing";
    bool CloseOnEscape = false;  // Escape closes the panel while it shows and no panel inside it does

    // The unit information panel; none when this panel has no template for it or it cannot be built
    // (reported once).
    UnitePanelController* UnitePanel();
    ItemPanelController* ItemPanel();
    // The unit information panel exists and shows (it is not created for asking).
    bool UnitePanelShown() const;

    // Removes every line of the column at once (nothing without a column).
    void ClearUnitePropertiesPanel(Widget* unitePropertiesPanel);
    // Adds a line with the text below the column's lines (nothing without a column or a template).
    void AddUnitePropertiesPanelText(Widget* unitePropertiesPanel, const std::string& textString);
    // The unit's stat sheet: level, hit points, attacks and reach into the first column, experience,
    // defence, evasion, block, immunities and shields into the second. Both columns are emptied
    // first; with no unit they stay empty. The two may be one column.
    void InitUnitePropertiesPanel(Widget* unitePropertiesPanel1, Widget* unitePropertiesPanel2,
                                  UniteProperties* targetUnite);
    // The hero sheet: the squad size the hero leads, then the name of each of its own lasting skills.
    void InitHeroUnitePropertiesPanel(Widget* unitePropertiesPanel, UniteProperties* targetUnite);

    // Hides the panel.
    virtual void Close();
    void ActionSoundPlay();
    void ActionSoundPlay2();

    void Tick(float dt) override;

    // The texts of the column's lines, top to bottom.
    static std::vector<std::string> UnitePropertiesPanelLines(const Widget* unitePropertiesPanel);

    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("TextPrefab", &T::TextPrefab)
            .Field("UnitePropertiesPanelPrefab", &T::UnitePropertiesPanelPrefab)
            .Field("ItemPropertiesPanelPrefab", &T::ItemPropertiesPanelPrefab)
            .Field("ActionSound", &T::ActionSound)
            .Field("ActionSound2", &T::ActionSound2)
            .Field("CloseOnEscape", &T::CloseOnEscape)
            .Action("Close", &T::Close);
    }

private:
    Ref<UnitePanelController> _unitePanelController;
    Ref<ItemPanelController> _itemPanelController;
    bool _unitePanelFailed = false;
    bool _itemPanelFailed = false;
};
