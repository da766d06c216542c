/*
 * Fills a cell with the content of one unit and routes taps, drags and drops on it to the squad
 * grid or the battle, depending on the parents the cell sits under. InitUnite empties the cell,
 * builds the content and links cell, panel and unit; later updates of hit points, hit texts and
 * effect icons go through that panel and do nothing without one. Hit texts share a single plate,
 * so a serial number and a busy flag decide which text may hide it and when the next damage may
 * appear.
 */
#include "battle/presentation/UiUniteIndication.h"

#include "battle/BattleController.h"
#include "battle/presentation/BattleCanvasController.h"
#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/UiUniteBattlePanel.h"
#include "items/ItemInventory.h"
#include "platform/DragButton.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/SquadGridScreen.h"
#include "screens/TeamUnitesPanelController.h"
#include "screens/UiItemInventory.h"
#include "units/UniteProperties.h"

namespace {
const glm::vec4 DAMAGE_COLOR{0.85f, 0.08f, 0.06f, 0.5f};
const glm::vec4 HEALING_COLOR{0.10f, 0.30f, 0.95f, 0.5f};
const glm::vec4 NOTICE_COLOR{0.95f, 0.85f, 0.10f, 0.5f};
// The whole text is measured, including a block word after the number: "-12345" has 6 bytes and
// keeps the large size, "-123456" has 7 and gets the small one.
constexpr std::size_t LONG_HIT_TEXT = 6;  // characters (bytes) above which a hit text is a word
constexpr float NUMBER_FONT_SIZE = 28.0f;
constexpr float WORD_FONT_SIZE = 22.0f;

// Mirrors a widget tree left to right: anchors, offsets and text alignment.
void MirrorLayout(SceneObject& root) {
    root.Visit([&](SceneObject& object) {
        // The root keeps its own placement; only what lies inside it is mirrored.
        if (&object == &root) return;
        for (const auto& component : object.Components()) {
            auto* widget = dynamic_cast<Widget*>(component.get());
            if (!widget) continue;
            // The old minimum is saved because the next line overwrites it. Anchors 0.1 to 0.4
            // become 0.6 to 0.9.
            float minX = widget->AnchorMin.x;
            widget->AnchorMin.x = 1.0f - widget->AnchorMax.x;
            widget->AnchorMax.x = 1.0f - minX;
            // Offsets change sign and trade places, so 4 to 20 becomes -20 to -4 and the minimum
            // stays the smaller one.
            float offsetMinX = widget->OffsetMin.x;
            widget->OffsetMin.x = -widget->OffsetMax.x;
            widget->OffsetMax.x = -offsetMinX;
            if (auto* text = dynamic_cast<Text*>(widget)) {
                if (text->Align == UiDrawCommand::Aligns::Left)
                    text->Align = UiDrawCommand::Aligns::Right;
                else if (text->Align == UiDrawCommand::Aligns::Right)
                    text->Align = UiDrawCommand::Aligns::Left;
            }
        }
    });
}
}  // namespace

void UiUniteIndication::Awake() {
    if (auto* button = GetComponent<Button>()) {
        // The callbacks hold a Ref and look it up on each call, so they do nothing once the
        // indication is gone.
        Ref<UiUniteIndication> self = this;
        button->OnClick = [self] {
            if (auto* indication = self.Get()) indication->OnTap();
        };
    }
    if (auto* drag = GetComponent<DragButton>()) {
        Ref<UiUniteIndication> self = this;
        drag->OnDragBegin = [self](const glm::vec2& point) {
            auto* indication = self.Get();
            return indication && indication->BeginDrag(point);
        };
        drag->OnDragMove = [self](const glm::vec2& point) {
            if (auto* indication = self.Get()) indication->DragTo(point);
        };
        drag->OnDragEnd = [self](const glm::vec2& point) {
            if (auto* indication = self.Get()) indication->EndDrag(point);
        };
    }
}

// Only reports this cell as tapped; the squad screen decides what follows. Without a screen
// nothing happens.
void UiUniteIndication::Swap() {
    if (SquadGridScreen* screen = SquadGridScreen::Of(Object())) screen->OnUnitCellTapped(*this);
}

// Refuses the drag unless the cell is in a grid that allows dragging and has both a unit and
// content to lift.
bool UiUniteIndication::BeginDrag(const glm::vec2& point) {
    auto* grid = GetComponentInParent<TeamUnitesPanelController>();
    SceneObject* content = _content.Get();
    Widget* display = content ? content->GetComponent<Widget>() : nullptr;
    if (!grid || !grid->DragUnites || !Unite || !display) return false;
    // Any earlier selection is dropped first, then this cell becomes the selected one. A later
    // drop reports the target cell as tapped, just as if the player had tapped the two cells in
    // turn.
    grid->ResetSelectedUnite(true);
    grid->InitSelectedImage(this);
    grid->SelectNewUnite(this);
    _drag.Lift(*display, point);
    return _drag.IsCarrying();
}

void UiUniteIndication::DragTo(const glm::vec2& point) { _drag.Follow(point); }

void UiUniteIndication::EndDrag(const glm::vec2& point) {
    if (!_drag.IsCarrying()) return;
    DropTarget* target = DropTarget::At(GetWorld(), point, _drag.Carried());
    // The target is asked while the content is still carried. The content is put back whether or
    // not the drop was taken, but the selection is cleared only after a refused drop.
    bool taken = target && target->OnUniteDropped(*this);
    _drag.PutBack();
    if (!taken)
        if (auto* grid = GetComponentInParent<TeamUnitesPanelController>()) grid->ResetSelectedUnite(true);
}

bool UiUniteIndication::OnItemDropped(UiItemInventory& icon) {
    ItemInventory* item = icon.ItemInventory.Get();
    if (!Unite || !item || item->ItemType != ItemInventory::ItemTypes::Potion) return false;
    SquadGridScreen* screen = SquadGridScreen::Of(Object());
    if (!screen || !GetComponentInParent<TeamUnitesPanelController>()) return false;
    screen->OnPotionDropped(icon, *this);
    // The drop counts as taken only if the screen's handling left the icon being destroyed; a
    // potion that remains gives false.
    return icon.Object().IsDestroying();
}

bool UiUniteIndication::OnUniteDropped(UiUniteIndication& source) {
    // Dropping a unit on its own cell is refused, which makes EndDrag clear the selection.
    if (&source == this || !GetComponentInParent<TeamUnitesPanelController>()) return false;
    Swap();
    return true;
}

BattleController* UiUniteIndication::Battle() {
    // Looked up on first use and kept; the search runs again whenever the reference is empty.
    if (!_battleController) _battleController = GetWorld().FindFirst<BattleController>(true);
    return _battleController.Get();
}

void UiUniteIndication::InitUnite(UniteProperties* unite, bool reverse) {
    // Runs before the null check, so passing no unit simply empties the cell.
    Clear();
    if (!unite) return;
    Unite = unite;
    _reverse = reverse;
    if (!ContentPrefab.IsSet()) return;
    auto made = GetWorld().Instantiate(ContentPrefab.Path, &Object());
    if (!made) {
        Log::Warning("unit indication " + ContentPrefab.Path + ": " + made.Error());
        return;
    }
    _content = *made;
    // Done once on the fresh instance; mirroring the same tree twice would restore the original
    // layout.
    if (reverse) MirrorLayout(**made);
    _panel = (*made)->GetComponentInChildren<UiUniteBattlePanel>(true);
    UiUniteBattlePanel* panel = _panel.Get();
    if (!panel) return;
    panel->Unite = unite;
    panel->UiUniteIndication = this;
    SetUniteImage(unite->UniteSpritePath, reverse);
    if (auto* name = panel->NameText.Get()) name->Value = battle_texts::Get(unite->Name);
    if (auto* plate = panel->UniteDamageImage.Get()) plate->Object().SetActive(false);
    SetHpText(unite->Hp, unite->MaxHp);
    panel->InitUniteStatusesPanel(*unite, reverse);
    // The link back from the unit is set only when a panel was found, and Clear takes it off
    // again.
    unite->UiUniteIndication = this;
}

// Puts a "Mirrored" folder before the file name: "Icons/a" becomes "Icons/Mirrored/a", and "a"
// becomes "Mirrored/a".
std::string UiUniteIndication::MirroredSpritePath(const std::string& spritePath) {
    std::size_t slash = spritePath.rfind('/');
    if (slash == std::string::npos) return "Mirrored/" + spritePath;
    return spritePath.substr(0, slash) + "/Mirrored" + spritePath.substr(slash);
}

void UiUniteIndication::SetUniteImage(const std::string& spritePath, bool reverse) {
    UiUniteBattlePanel* panel = _panel.Get();
    Image* image = panel ? panel->UniteImage.Get() : nullptr;
    if (!image) return;
    // The plain picture is set first and stays when no mirrored one can be resolved.
    image->Sprite = spritePath;
    if (!reverse || spritePath.empty()) return;
    std::string mirrored = MirroredSpritePath(spritePath);
    if (!GetWorld().GetContent().ResolvePicture(mirrored).empty()) image->Sprite = mirrored;
}

void UiUniteIndication::SetHpText(int hp, int maxHp) {
    if (auto* panel = _panel.Get()) panel->SetHpText(hp, maxHp);
}

bool UiUniteIndication::IsVisible() const { return Object().ActiveInHierarchy(); }

void UiUniteIndication::ShowPlate(const glm::vec4& color, const std::string& text, double seconds) {
    UiUniteBattlePanel* panel = _panel.Get();
    if (!panel) return;
    Widget* plate = panel->UniteDamageImage.Get();
    if (plate) {
        plate->Color = color;
        plate->Object().SetActive(true);
    }
    if (auto* label = panel->DamageText.Get()) {
        label->Value = text;
        // Numbers read large; words ("Immunity") are set smaller to stay inside the plate.
        label->FontSize = text.size() > LONG_HIT_TEXT ? WORD_FONT_SIZE : NUMBER_FONT_SIZE;
    }
    // Each new text takes a new serial, and a timer acts only if its serial is still the latest.
    // If text 2 replaces text 1 early, the timer of text 1 leaves the plate alone and that of text
    // 2 hides it.
    int serial = ++_plateSerial;
    if (IsVisible() && plate) {
        Ref<UiUniteIndication> self = this;
        GetWorld().After(*this, seconds, [self, serial] {
            UiUniteIndication* indication = self.Get();
            if (!indication || indication->_plateSerial != serial) return;
            indication->_activatedSetDamage = false;
            if (auto* shownPanel = indication->_panel.Get())
                if (auto* shownPlate = shownPanel->UniteDamageImage.Get()) shownPlate->Object().SetActive(false);
        });
    }
}

void UiUniteIndication::SetDamage(int damage, bool block) {
    if (damage == 0) return;
    // While a damage text is up, a further hit tries again after DAMAGE_RETRY, so hits appear one
    // after another instead of overwriting each other. A hidden cell drops the waiting hit.
    if (_activatedSetDamage) {
        if (!IsVisible()) return;
        GetWorld().After(*this, DAMAGE_RETRY, [this, damage, block] { SetDamage(damage, block); });
        return;
    }
    _activatedSetDamage = true;
    std::string text = "-" + std::to_string(damage);
    if (block) text += " " + battle_texts::Get("Block");
    ShowPlate(DAMAGE_COLOR, text, HIT_TEXT_TIME);
}

// Healing does not wait for the busy flag: it replaces the text on the plate at once, and its own
// timer then frees the flag.
void UiUniteIndication::SetHealing(int amount) {
    if (amount == 0) return;
    ShowPlate(HEALING_COLOR, "+" + std::to_string(amount), HIT_TEXT_TIME);
}

void UiUniteIndication::SetMiss(const std::string& message) {
    ShowPlate(NOTICE_COLOR, battle_texts::Get(message.empty() ? "Missing" : message), HIT_TEXT_TIME);
}

void UiUniteIndication::SetExperiance(int points) {
    // Zero or fewer points show the level text; 15 points show "+15".
    std::string text = points <= 0 ? battle_texts::Get("Level") : "+" + std::to_string(points);
    ShowPlate(NOTICE_COLOR, text, EXPERIENCE_TEXT_TIME);
}

void UiUniteIndication::InitEffects() {
    UiUniteBattlePanel* panel = _panel.Get();
    UniteProperties* unite = Unite.Get();
    if (panel && unite) panel->InitUniteEffectsPanel(*unite);
}

void UiUniteIndication::InitEffects(double seconds) {
    // A hidden cell schedules nothing, so its effect icons stay as they are.
    if (!IsVisible()) return;
    GetWorld().After(*this, seconds, [this] { InitEffects(); });
}

void UiUniteIndication::Clear() {
    if (auto* unite = Unite.Get())
        if (unite->UiUniteIndication.Get() == this) unite->UiUniteIndication.Reset();
    Unite.Reset();
    if (auto* content = _content.Get()) GetWorld().Destroy(content);
    _content.Reset();
    _panel.Reset();
    _activatedSetDamage = false;
    // Makes timers started for the old content stale, so they cannot hide a plate shown for the
    // next unit.
    ++_plateSerial;
}

std::string UiUniteIndication::ShownHitText() const {
    UiUniteBattlePanel* panel = _panel.Get();
    // Hiding the plate leaves the old words in its label, so the plate's active state decides
    // whether a text counts as shown.
    if (!panel || !panel->UniteDamageImage || !panel->UniteDamageImage->Object().ActiveSelf()) return {};
    return panel->DamageText ? panel->DamageText->Value : std::string();
}

void UiUniteIndication::OnTap() {
    // The squad grid comes first and takes the tap even for an empty cell; the battle branches
    // below need a unit.
    if (GetComponentInParent<TeamUnitesPanelController>()) {
        Swap();
        return;
    }
    UniteProperties* unite = Unite.Get();
    if (!unite) return;
    auto* canvas = GetComponentInParent<BattleCanvasController>();
    // In information mode a tap opens the unit's panel, whatever the battle's state, and never
    // picks a target.
    if (canvas && canvas->GetInfoState()) {
        canvas->ShowUnitePanel(*unite);
        return;
    }
    BattleController* battle = Battle();
    // Targets can be chosen only outside automatic combat and during the attack step; other taps
    // are ignored.
    if (!battle || battle->GetAutoBattleState()) return;
    if (battle->CurrentUniteStepState() != BattleController::UniteStepStates::Attack) return;
    if (canvas)
        canvas->ChooseUnit(*unite);
    else
        battle->SetBattlePositionForAction(unite);
}

void UiUniteIndication::DescribeFields(FieldTable<UiUniteIndication>& table) {
    BattleUniteTeamPosition::DescribeFields(table);
    table.Field("ContentPrefab", &UiUniteIndication::ContentPrefab);
}
