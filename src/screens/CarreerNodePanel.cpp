/*
 * Builds and draws a tree of profession nodes by recursion. Init stores what a node needs and
 * calls Reload, which sets up the node's own widgets, makes one child node per follow-up stage and
 * calls Init on each, so a whole subtree stands before its parent lays it out. Layout works
 * bottom-up from subtree widths, and the lines are plain thin widgets made anew each time. Presses
 * go through the owning screen to its player, and a learned profession makes that screen reload.
 */
#include "screens/CarreerNodePanel.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/AllCarriersPanelController.h"
#include "screens/UnitePanelController.h"
#include "screens/UniteTemplateRecords.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/CareerUniteStage.h"
#include "units/UniteProperties.h"

#include <algorithm>

namespace {
constexpr const char* ICON = "Icon";
constexpr const char* LINE_NAME = "TreeLine";
constexpr const char* GOLD_ICON = "GoldIcon";
const glm::vec4 LINE_COLOR{0.78f, 0.62f, 0.30f, 0.9f};

Image* IconOf(Button* button) {
    SceneObject* icon = button ? button->Object().FindChild(ICON) : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}
}  // namespace

void CarreerNodePanel::Init(::CareerUniteStage* stage, const TemplateRef& prefabForChildren,
                            AllCarriersPanelController* owner, CarreerNodePanel* parentNode) {
    CareerUniteStage = stage;
    _prefabForChildren = prefabForChildren;
    _owner = owner;
    _parentNode = parentNode;
    if (stage && prefabForChildren.IsSet()) Reload();
}

void CarreerNodePanel::Reload() {
    ::CareerUniteStage* stage = CareerUniteStage.Get();
    if (!stage) return;
    // The click handlers hold this reference and look the node up at the press, since a rebuild of
    // the tree can destroy the node while a handler still exists.
    Ref<CarreerNodePanel> self = this;
    if (Button* learn = GetProfessionButton.Get()) {
        learn->OnClick = [self] {
            if (CarreerNodePanel* node = self.Get()) node->GetNewProfession();
        };
        // Roots are the hireable units: nothing to learn there.
        learn->Object().SetActive(stage->Level > 1);
        // The order of the cases matters: a stage that is not enabled gets the disabled picture
        // even if it is also selected. Both of these cases take the button out of use, while the
        // last one leaves it pressable.
        if (!stage->Enabled) {
            if (Image* icon = IconOf(learn)) icon->Sprite = DisebledProfessionSprite;
            learn->Interactable = false;
        } else if (stage->Selected) {
            if (Image* icon = IconOf(learn)) icon->Sprite = SelectedProfessionSprite;
            learn->Interactable = false;
        } else {
            // A profession the player cannot pay for yet looks switched off, yet a press still
            // answers why nothing is learned.
            const bool affordable = !Unaffordable();
            // The authored opacity is read once, before the first fade. Fading from the current
            // value instead would add up over reloads: 1.0 becomes 0.45, then about 0.2.
            if (!_learnAlpha) _learnAlpha = learn->Color.a;
            learn->Color.a = affordable ? *_learnAlpha : *_learnAlpha * UNAFFORDABLE_ALPHA;
            if (Image* icon = IconOf(learn)) icon->Tint = affordable ? glm::vec4(1.0f) : UNAFFORDABLE_TINT;
        }
    }
    _unite = UniteTemplateRecords::Record(GetWorld(), stage->UnitePrefabPath);
    if (Button* portrait = ProfessionImageButton.Get()) {
        portrait->OnClick = [self] {
            if (CarreerNodePanel* node = self.Get()) node->GetProfessionInfo();
        };
        if (Image* icon = IconOf(portrait); icon && _unite) icon->Sprite = _unite->UniteSpritePath;
    }
    if (Text* name = NameText.Get()) name->Value = _unite ? MainController::LocalString(_unite->Name) : "";
    if (Text* price = MoneyCostText.Get()) {
        price->Value = std::to_string(stage->MoneyCostToLearnUniteProfession);
        // The price shows while the profession can be bought: not on a root, not once learned. The
        // gold sign beside it goes with it.
        bool shown = stage->Level > 1 && !stage->Selected;
        price->Object().SetActive(shown);
        if (SceneObject* gold = Object().FindChild(GOLD_ICON)) gold->SetActive(shown);
    }

    // The old follow-ups are hidden before they are destroyed, because a destroyed object can stay
    // in the tree for a while, which is also why LayoutSubNodes asks for IsDestroying.
    for (const Ref<CarreerNodePanel>& node : NextCarreerNodePanels) {
        if (!node) continue;
        node->Object().SetActive(false);
        GetWorld().Destroy(&node->Object());
    }
    NextCarreerNodePanels.clear();
    Widget* subNodes = SubNodes.Get();
    if (!subNodes) return;
    const std::vector<Ref<::CareerUniteStage>> nextStages = stage->NextCareerUniteStages();
    for (const Ref<::CareerUniteStage>& next : nextStages) {
        if (!next) continue;
        Result<SceneObject*> made = GetWorld().Instantiate(_prefabForChildren.Path, &subNodes->Object());
        CarreerNodePanel* node = made ? (*made)->GetComponent<CarreerNodePanel>() : nullptr;
        if (!node) {
            Log::Warning("career tree: the node \"" + _prefabForChildren.Path + "\" cannot be shown" +
                         (made ? std::string(" (no CarreerNodePanel in it)") : ": " + made.Error()));
            if (made) GetWorld().Destroy(*made);
            return;
        }
        // The node is listed before its Init, which builds everything below it. When the loop
        // ends, SubtreeWidth therefore has the full tree to measure.
        NextCarreerNodePanels.emplace_back(node);
        node->Init(next.Get(), _prefabForChildren, _owner.Get(), this);
    }
    LayoutSubNodes();
}

// The wider of the node's own box and its children's row with the gaps between them. A leaf gives
// 190; two leaves give 190 + 24 + 190 = 404; a single leaf child leaves its parent at 190.
float CarreerNodePanel::SubtreeWidth() const {
    float children = 0.0f;
    int count = 0;
    for (const Ref<CarreerNodePanel>& node : NextCarreerNodePanels) {
        if (!node) continue;
        children += node->SubtreeWidth();
        ++count;
    }
    if (count > 1) children += HORIZONTAL_GAP * static_cast<float>(count - 1);
    return std::max(NODE_WIDTH, children);
}

// Counts the node itself, so a leaf has depth 1 and a node with one row of leaves has depth 2.
int CarreerNodePanel::SubtreeDepth() const {
    int deepest = 0;
    for (const Ref<CarreerNodePanel>& node : NextCarreerNodePanels)
        if (node) deepest = std::max(deepest, node->SubtreeDepth());
    return deepest + 1;
}

// Centres the row of follow-ups under this box. With two leaves the row is 404 wide, so left = 95
// - 202 = -107 and top = 208 + 40 = 248. The children's centres land at -12 and 202, whose middle
// is 95, the middle of this box.
void CarreerNodePanel::LayoutSubNodes() {
    Widget* subNodes = SubNodes.Get();
    std::vector<SceneObject*> oldLines;
    // The lines are children of this object, not of SubNodes, so they are found by name. They are
    // collected first, so that the walk over the children is over before any of them is destroyed.
    for (const auto& child : Object().Children())
        if (child->Name == LINE_NAME && !child->IsDestroying()) oldLines.push_back(child.get());
    for (SceneObject* line : oldLines) {
        line->SetActive(false);
        GetWorld().Destroy(line);
    }
    if (!subNodes || NextCarreerNodePanels.empty()) return;
    float total = 0.0f;
    for (const Ref<CarreerNodePanel>& node : NextCarreerNodePanels) total += node ? node->SubtreeWidth() : 0.0f;
    total += HORIZONTAL_GAP * static_cast<float>(NextCarreerNodePanels.size() - 1);
    // SubNodes is a point under the box: the follow-ups' row starts there.
    const float left = NODE_WIDTH / 2.0f - total / 2.0f;
    const float top = NODE_HEIGHT + VERTICAL_GAP;
    subNodes->AnchorMin = subNodes->AnchorMax = glm::vec2(0.0f);
    subNodes->OffsetMin = subNodes->OffsetMax = glm::vec2(left, top);
    const float middle = NODE_HEIGHT + VERTICAL_GAP / 2.0f;
    float x = 0.0f;
    float firstCentre = 0.0f, lastCentre = 0.0f;
    for (std::size_t i = 0; i < NextCarreerNodePanels.size(); ++i) {
        CarreerNodePanel* node = NextCarreerNodePanels[i].Get();
        if (!node) continue;
        float width = node->SubtreeWidth();
        float centre = x + width / 2.0f;
        if (auto* box = node->GetComponent<Widget>()) {
            box->AnchorMin = box->AnchorMax = glm::vec2(0.0f);
            // A child's box stands in the middle of its subtree's width, not at its left edge: in
            // a subtree 404 wide the centre is 202 and the box runs from 107 to 297.
            box->OffsetMin = glm::vec2(centre - NODE_WIDTH / 2.0f, 0.0f);
            box->OffsetMax = box->OffsetMin + glm::vec2(NODE_WIDTH, NODE_HEIGHT);
        }
        if (i == 0) firstCentre = left + centre;
        lastCentre = left + centre;
        // Child positions count from SubNodes, but lines belong to this object, hence the added
        // left.
        AddLine(left + centre, middle, left + centre, top);
        x += width + HORIZONTAL_GAP;
    }
    AddLine(NODE_WIDTH / 2.0f, NODE_HEIGHT, NODE_WIDTH / 2.0f, middle);
    // A single follow-up sits straight below the box, so both centres are equal and the two
    // vertical lines already meet.
    if (lastCentre > firstCentre) AddLine(firstCentre, middle, lastCentre, middle);
}

// Makes a line as a filled rectangle, grown by half the line width on each side, so a vertical
// line still has a width and joined ends overlap. From (95, 208) to (95, 228) it covers 93.5 to
// 96.5 across and 206.5 to 229.5 down. The ends may come in either order.
void CarreerNodePanel::AddLine(float x0, float y0, float x1, float y1) {
    SceneObject* line = GetWorld().CreateObject(LINE_NAME, &Object());
    auto* widget = line->AddComponent<Widget>();
    widget->AnchorMin = widget->AnchorMax = glm::vec2(0.0f);
    const float half = LINE_WIDTH / 2.0f;
    widget->OffsetMin = glm::vec2(std::min(x0, x1) - half, std::min(y0, y1) - half);
    widget->OffsetMax = glm::vec2(std::max(x0, x1) + half, std::max(y0, y1) + half);
    widget->Color = LINE_COLOR;
    // Lines reach into the boxes they join and must not take the presses meant for the buttons
    // there.
    widget->BlocksPointer = false;
}

void CarreerNodePanel::GetNewProfession() {
    ::CareerUniteStage* stage = CareerUniteStage.Get();
    AllCarriersPanelController* owner = _owner.Get();
    ::PlayerController* player = owner ? owner->PlayerController.Get() : nullptr;
    if (!stage || !player) return;
    CarreerNodePanel* parent = _parentNode.Get();
    // The parent's stage goes along for the rule's check; a root passes none.
    const auto learned = player->LearnProfession(*stage, parent ? parent->CareerUniteStage.Get() : nullptr);
    if (!learned) {
        std::string text = MainController::LocalString(::CareerUniteStage::TextKey(learned.Refusal));
        // Only refusal texts with a {0} name the price; the others are shown as they are.
        if (std::string::size_type at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, std::to_string(stage->MoneyCostToLearnUniteProfession));
        MainController::UserLog(text);
        return;
    }
    owner->ActionSoundPlay2();
    // Kept last, since the reload rebuilds the screen and nothing of this node is used after it.
    owner->Reload(false);
}

bool CarreerNodePanel::Unaffordable() const {
    ::CareerUniteStage* stage = CareerUniteStage.Get();
    AllCarriersPanelController* owner = _owner.Get();
    ::PlayerController* player = owner ? owner->PlayerController.Get() : nullptr;
    // The price alone decides the look, whatever else still stands in the way: the rule's check
    // without a parent to wait for.
    return stage && player &&
           player->CheckLearnProfession(*stage, nullptr) == ::CareerUniteStage::LearnRefusals::NotEnoughGold;
}

void CarreerNodePanel::GetProfessionInfo() {
    AllCarriersPanelController* owner = _owner.Get();
    UnitePanelController* panel = owner ? owner->UnitePanel() : nullptr;
    if (panel && _unite) panel->Init(_unite.Get(), nullptr);
}

void CarreerNodePanel::SetDisabledForAllNode() {
    if (::CareerUniteStage* stage = CareerUniteStage.Get()) stage->SetDisabledForAllNode();
}

// Reads only whether the button's object is active, so a faded button or one that cannot be
// pressed still counts as shown.
bool CarreerNodePanel::LearnButtonShown() const {
    Button* learn = GetProfessionButton.Get();
    return learn && learn->Object().ActiveSelf();
}

void CarreerNodePanel::DescribeFields(FieldTable<CarreerNodePanel>& table) {
    table.Field("GetProfessionButton", &CarreerNodePanel::GetProfessionButton)
        .Field("SelectedProfessionSprite", &CarreerNodePanel::SelectedProfessionSprite)
        .Field("DisebledProfessionSprite", &CarreerNodePanel::DisebledProfessionSprite)
        .Field("SubNodes", &CarreerNodePanel::SubNodes)
        .Field("MoneyCostText", &CarreerNodePanel::MoneyCostText)
        .Field("ProfessionImageButton", &CarreerNodePanel::ProfessionImageButton)
        .Field("NameText", &CarreerNodePanel::NameText);
}
