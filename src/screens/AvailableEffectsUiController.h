#pragma once

#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"

#include <vector>

class AvailableEffectsLevelOfHero;
class AvailableEffectsLine;
class ScrollRect;
class Text;
class UniteProperties;
class UniteSquad;
class Widget;

// The skill screen: the skills a hero may learn at its level that it has not learned, its
// points, and the description of the selected skill; the learn button spends a point on it. The
// screen is this component's object.
class AvailableEffectsUiController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "AvailableEffectsUiController";
    static constexpr const char* POINTS_KEY = "Points";
    static constexpr const char* NO_SKILLS_TEXT = "There are no skills to learn";
    static constexpr const char* NO_SKILLS_KEY = "There are no skills to learn.";
    static constexpr const char* NO_POINTS_KEY = "Not enough points.";
    static constexpr float LINE_SPACING = 6.0f;  // reference pixels between lines

    Ref<::ScrollRect> ScrollRect;  // the list's window
    Ref<Widget> LinesContainer;
    TemplateRef LinePrefab;
    Ref<UniteSquad> SelectedSquad;
    Ref<::AvailableEffectsLevelOfHero> AvailableEffectsLevelOfHero;
    std::vector<Ref<AvailableEffectsLine>> Lines;
    Ref<AvailableEffectsLine> SelectedLine;
    Ref<Text> DescriptionText;
    Ref<Text> PointsText;

    // The skill screen of the running scene, or none.
    static AvailableEffectsUiController* Current();

    // The hero's unspent skill points (0 without a skill list, a hero, or points); remembers the
    // squad's skill list.
    int HasPointsFromLevel(UniteSquad* uniteSquad);
    // Lists the offered skills not yet learned and the points; nothing without a squad.
    void Init();
    // Opens the screen on the squad when it lists at least one skill; true when it opened.
    bool TryOpen(UniteSquad* squad);
    // Plus button: opens the screen for the human player's selected hero; says so when there is
    // nothing to learn.
    void OpenSelectedHero();
    // A tap on a line: selects it, or deselects it when it is the selected one; the description
    // shows the selected skill's.
    void SelectSavesLine(AvailableEffectsLine* savesLine);
    // Learn button: the selected skill is learned for a point.
    void CheckSelectedEffect();
    // Lets go of the lines; hides the plus button once the hero has no points left.
    void Close() override;
    bool IsShown() const;
    // The lines still offered (not hidden), in order.
    std::vector<AvailableEffectsLine*> VisibleLines() const;

    static void DescribeFields(FieldTable<AvailableEffectsUiController>& table);

private:
    UniteProperties* Hero() const;
    void ShowPoints(int points);
    void LayoutLines();
    void ClearSelection();
};
