#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

class AllCarriersPanelController;
class Button;
class CareerUniteStage;
class Text;
class UniteProperties;
class Widget;

// One profession on the career tree screen: its portrait (a tap shows the unit), its price and
// the learn button, with the follow-up professions below it, joined by lines. The node is this
// component's object, a box of NODE_WIDTH x NODE_HEIGHT reference pixels; SubNodes is laid out
// under it by Reload.
class CarreerNodePanel : public Component {
public:
    static constexpr const char* TYPE_NAME = "CarreerNodePanel";
    static constexpr float NODE_WIDTH = 190.0f;  // reference pixels
    static constexpr float NODE_HEIGHT = 208.0f;
    static constexpr float HORIZONTAL_GAP = 24.0f;  // between sibling subtrees
    static constexpr float VERTICAL_GAP = 40.0f;    // between a node and its follow-ups
    static constexpr float LINE_WIDTH = 3.0f;
    static constexpr float UNAFFORDABLE_ALPHA = 0.45f;  // of the learn button's own, while gold is short
    static constexpr glm::vec4 UNAFFORDABLE_TINT{0.5f, 0.5f, 0.5f, 0.6f};

    Ref<Button> GetProfessionButton;       // the learn button; its picture is the "Icon" image inside it
    std::string SelectedProfessionSprite;  // learn button picture of a learned profession
    std::string DisebledProfessionSprite;  // learn button picture of a profession that can no longer be chosen
    Ref<Widget> SubNodes;
    Ref<Text> MoneyCostText;
    Ref<Button> ProfessionImageButton;  // the portrait; its picture is the "Icon" image inside it
    Ref<Text> NameText;                 // the profession's name
    Ref<::CareerUniteStage> CareerUniteStage;
    std::vector<Ref<CarreerNodePanel>> NextCarreerNodePanels;

    // Stores the four values and, when there is a stage and a template, builds the node and the
    // subtree below it.
    void Init(::CareerUniteStage* stage, const TemplateRef& prefabForChildren, AllCarriersPanelController* owner,
              CarreerNodePanel* parentNode);
    void Reload();
    // Learn button: learns the profession for the screen's player and rebuilds the screen; a
    // refusal changes nothing and the message line says why.
    void GetNewProfession();
    // The screen's player has less gold than the profession costs (the learn button looks faded).
    bool Unaffordable() const;
    // Portrait: the unit information panel shows the profession's unit.
    void GetProfessionInfo();
    // The profession and its direct follow-ups can no longer be chosen.
    void SetDisabledForAllNode();

    // The width of this node's subtree in reference pixels, and its depth in nodes.
    float SubtreeWidth() const;
    int SubtreeDepth() const;
    UniteProperties* Unite() const { return _unite.Get(); }
    CarreerNodePanel* ParentNode() const { return _parentNode.Get(); }
    bool LearnButtonShown() const;

    static void DescribeFields(FieldTable<CarreerNodePanel>& table);

private:
    // Places the follow-up nodes side by side under this one and draws the lines to them.
    void LayoutSubNodes();
    void AddLine(float x0, float y0, float x1, float y1);

    TemplateRef _prefabForChildren;
    Ref<UniteProperties> _unite;
    Ref<AllCarriersPanelController> _owner;
    Ref<CarreerNodePanel> _parentNode;
    std::optional<float> _learnAlpha;  // the learn button's authored opacity, read at the first reload
};
