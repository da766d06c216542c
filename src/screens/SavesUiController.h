#pragma once

#include "persistence/SavesController.h"
#include "platform/ContentNode.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "platform/Result.h"
#include "screens/BaseUnitePanel.h"

#include <functional>
#include <string>
#include <vector>

class SavesLine;
class ScrollRect;
class SceneObject;
class Text;
class Widget;

// The save list screen: every file of the save folder, oldest first, each with its mission, date
// and day, or with the problem that keeps it from loading. A tap selects a line; Load hands the
// selected save's document to LoadHook; Delete asks first, then deletes the file; Save (shown
// only while SaveHook is set) writes the running game under a new save name. Every outcome is
// said on the screen's message text and on the map's message line. The screen is this
// component's object.
class SavesUiController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "SavesUiController";
    static constexpr const char* DAY_KEY = "day №";
    static constexpr const char* EMPTY_KEY = "No saved games yet";
    static constexpr const char* DELETED_KEY = "The save was deleted";
    static constexpr const char* NOT_DELETED_KEY = "The save cannot be deleted";
    static constexpr const char* SAVED_KEY = "The game was saved";
    static constexpr const char* NOT_SAVED_KEY = "The game cannot be saved";
    static constexpr const char* LINE_DATE_FORMAT = "dd/MM/yyyy HH:mm:ss.fff";
    static constexpr float LINE_SPACING = 6.0f;  // reference pixels between lines

    // What Load does with a save that read back whole: the document and the file's path. Set by
    // the program; none: Load only says that the file was read.
    using LoadFunction = std::function<void(const ContentNode& document, const std::string& filePath)>;
    static LoadFunction LoadHook;
    // The running game as a save's document (root MainControllerSave), or the language key of
    // why it cannot be saved now. Set by the program; none: there is no Save button.
    using SaveFunction = std::function<Result<ContentNode>()>;
    static SaveFunction SaveHook;

    std::vector<Ref<SavesLine>> SavesLines;  // display order
    Ref<Widget> SavesLinesContainer;
    TemplateRef SavesLinePrefab;
    Ref<::ScrollRect> ScrollRect;
    Ref<Text> MessageText;            // the screen's own message; none shows none
    Ref<SceneObject> SaveButton;      // shown only while SaveHook is set
    Ref<SceneObject> DeleteQuestion;  // "Delete this save?" with its two answers

    // The save list of the running scene, or none.
    static SavesUiController* Current();
    // The text a line shows for a file: "{mission} {date} {day №} {day}", then its problem.
    static std::string LineText(const SaveFileInfo& file);

    // Shows the screen with its lines read afresh.
    void Open();
    // Rebuilds the lines from the save folder and scrolls to the top.
    void Init();
    // Adds the line of one file at the end of the list.
    SavesLine* AddNewSavesLine(const SaveFileInfo& file);
    // Selecting the selected line lets it go; any other becomes the selection.
    void SelectSavesLine(SavesLine* savesLine);
    SavesLine* SelectedSavesLine() const { return _selectedSavesLine.Get(); }
    // Without a selection, the last line is selected first; its file is read and, when it is a
    // save, handed to LoadHook. A file that cannot be loaded is refused with its problem.
    void LoadSelected();
    // With a selected line: asks whether to delete it (DeleteQuestion); nothing without one.
    void DeleteSelected();
    // The answers: the file is deleted and its line goes, or nothing happens.
    void ConfirmDelete();
    void CancelDelete();
    bool AsksToDelete() const;
    // Writes the running game (SaveHook) under a new save name and adds its line.
    void SaveCurrentGame();
    void Close() override;
    bool IsShown() const;

    static void DescribeFields(FieldTable<SavesUiController>& table);

private:
    void LayoutLines();
    void Say(const std::string& key);
    void ShowSaveButton();
    void Highlight();

    Ref<SavesLine> _selectedSavesLine;
};
