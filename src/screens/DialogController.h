#pragma once

#include "missions/DialogPresenter.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class Image;
class MainController;
class SceneObject;
class Text;
class World;

// The dialog display at the bottom of the map screen: the speaker of an even message talks in the
// left panel, of an odd one in the right panel, each with the speaker's name, the message and
// the portrait. The display is this component's object, a modal control over the whole window:
// while it shows the map takes no taps and no keys, and a tap anywhere on it, its skip buttons,
// Space or Enter pass the message on.
class DialogController : public Component, public DialogPresenter {
public:
    static constexpr const char* TYPE_NAME = "DialogController";

    Ref<SceneObject> LeftPanel;
    Ref<Text> LeftPersonName;
    Ref<Text> LeftMessage;
    Ref<Image> LeftPersonIcon;
    Ref<SceneObject> RightPanel;
    Ref<Text> RightPersonName;
    Ref<Text> RightMessage;
    Ref<Image> RightPersonIcon;

    // Makes the scene's dialog display the display of the world's running mission game
    // (MainController::CurrentMainController, else the first one in the scene). None without a
    // game or without a display. The window run attaches it after loading a mission.
    static DialogController* Attach(World& world);
    MainController* Game() const { return _main.Get(); }
    // Lets go of the game: from now on its dialogs are read at once, the message on display too.
    void Detach();

    // Shows the display with the message in the left or the right panel; the texts are looked up
    // (a key missing from the language file is shown as it stands).
    void SetMessage(DialogMessage& message, bool left) override;
    void Clear() override;
    // Hides the display and passes the message on display to its dialog, which shows the next one
    // a moment later or ends. Without a message on display it only hides.
    void Skip();
    // The message on display, or none.
    DialogMessage* LastMessage() const { return _lastMessage.Get(); }

    ~DialogController() override;
    void OnDestroy() override;
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<DialogController>& table);

private:
    void Bind(MainController& main);

    Ref<MainController> _main;
    Ref<DialogMessage> _lastMessage;
};
