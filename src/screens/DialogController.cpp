/*
 * Connects the dialog widgets to a game and passes each message on once it is read. Attach binds
 * display and game to each other; the game then calls SetMessage, and a tap or key leads to Skip,
 * which hides the display and tells the message to go on. _main and the game's presenter pointer
 * refer to each other, so Bind, Detach and OnDestroy must keep both sides in step.
 */
#include "screens/DialogController.h"

#include "missions/DialogMessage.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "platform/World.h"
#include "turns/MainController.h"

DialogController* DialogController::Attach(World& world) {
    MainController* main = MainController::CurrentMainController.Get();
    if (!main) main = world.FindFirst<MainController>(true);
    DialogController* display = world.FindFirst<DialogController>(true);
    if (!main || !display) return nullptr;
    display->Bind(*main);
    return display;
}

void DialogController::Bind(MainController& main) {
    // The former game is released when this display moves to another one, but only if it still
    // points here: a different presenter set there meanwhile stays.
    if (MainController* before = _main.Get(); before && before != &main && before->GetDialogPresenter() == this)
        before->SetDialogPresenter(nullptr);
    _main = &main;
    main.SetDialogPresenter(this);
    if (Button* tapAnywhere = GetComponent<Button>()) tapAnywhere->OnClick = [this] { Skip(); };
}

void DialogController::Detach() {
    if (MainController* main = _main.Get())
        if (main->GetDialogPresenter() == this) main->SetDialogPresenter(nullptr);
    _main.Reset();
    // The game is let go before Skip, so it no longer has this display as its presenter when the
    // message is passed on. An active display is hidden even without a message.
    if (Object().ActiveSelf() || LastMessage()) Skip();
}

void DialogController::SetMessage(DialogMessage& message, bool left) {
    // Hides both panels first, so that a change of speaker from left to right does not leave the
    // old panel showing. Clear leaves _lastMessage and the display's own object alone.
    Clear();
    Object().SetActive(true);
    _lastMessage = &message;
    SceneObject* panel = (left ? LeftPanel : RightPanel).Get();
    if (panel) panel->SetActive(true);
    if (Text* name = (left ? LeftPersonName : RightPersonName).Get())
        name->Value = MainController::LocalString(message.PersonName);
    if (Text* text = (left ? LeftMessage : RightMessage).Get())
        text->Value = MainController::LocalString(message.Message);
    if (Image* portrait = (left ? LeftPersonIcon : RightPersonIcon).Get()) {
        portrait->Sprite = message.PersonIcon;
        // A message without an icon hides the portrait; setting it each time brings it back for
        // the next speaker who has one.
        portrait->Object().SetActive(!message.PersonIcon.empty());
    }
}

void DialogController::Clear() {
    if (SceneObject* panel = LeftPanel.Get()) panel->SetActive(false);
    if (SceneObject* panel = RightPanel.Get()) panel->SetActive(false);
}

void DialogController::Skip() {
    Clear();
    // The message is kept in a local while the field is reset and the display hidden.
    // NextSequentialAction comes last, because resetting after it could wipe a message that it had
    // just put on display.
    Ref<DialogMessage> read = _lastMessage;
    _lastMessage.Reset();
    Object().SetActive(false);
    // The next message, when one follows, shows the display again a moment later.
    if (DialogMessage* message = read.Get()) message->NextSequentialAction();
}

void DialogController::Tick(float /*dt*/) {
    const InputState& input = GetWorld().Input();
    // Keys count only while the widget system grants them to this object, so a key meant for
    // another control does not skip the message.
    if (!WidgetSystem::TakesKeys(GetWorld(), Object())) return;
    if (input.KeyPressed("Space") || input.KeyPressed("Return") || input.KeyPressed("Keypad Enter")) Skip();
}

// The game keeps a plain pointer to its display: let go of it however the display goes.
DialogController::~DialogController() { OnDestroy(); }

// The destructor calls this too; a second run finds _main empty and does nothing. Unlike Detach,
// it does not pass on the message on display.
void DialogController::OnDestroy() {
    if (MainController* main = _main.Get())
        if (main->GetDialogPresenter() == this) main->SetDialogPresenter(nullptr);
    _main.Reset();
}

void DialogController::DescribeFields(FieldTable<DialogController>& table) {
    table.Field("LeftPanel", &DialogController::LeftPanel)
        .Field("LeftPersonName", &DialogController::LeftPersonName)
        .Field("LeftMessage", &DialogController::LeftMessage)
        .Field("LeftPersonIcon", &DialogController::LeftPersonIcon)
        .Field("RightPanel", &DialogController::RightPanel)
        .Field("RightPersonName", &DialogController::RightPersonName)
        .Field("RightMessage", &DialogController::RightMessage)
        .Field("RightPersonIcon", &DialogController::RightPersonIcon)
        .Action("Skip", &DialogController::Skip);
}
