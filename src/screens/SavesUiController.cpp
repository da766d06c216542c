/*
 * Keeps a list of save files on screen and runs loading, deleting and saving from it. Init turns
 * the folder's files into line objects; a tap comes back through SelectSavesLine, and the load and
 * delete steps act on that one selection. SavesLines and _selectedSavesLine must change together:
 * code that destroys a line also takes it from the list and lets go of a selection that points to
 * it. Reading and writing files is left to SavesController, while the two static hooks join the
 * screen to the running game.
 */
#include "screens/SavesUiController.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/SavesLine.h"
#include "screens/ScrollRect.h"
#include "turns/MainController.h"

#include <algorithm>

// Both hooks are shared by all screens of this type and start empty, which the code tests as false
// before calling them.
SavesUiController::LoadFunction SavesUiController::LoadHook;
SavesUiController::SaveFunction SavesUiController::SaveHook;

namespace {
std::string L(const std::string& key) { return MainController::LocalString(key); }
}  // namespace

SavesUiController* SavesUiController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<SavesUiController>(true) : nullptr;
}

std::string SavesUiController::LineText(const SaveFileInfo& file) {
    // The name's "Autosave " is shown in the player's language; the mission's name as it is.
    const std::string autosave = std::string(SavesController::AUTOSAVE) + " ";
    std::string mission = file.Mission;
    // With position 0, rfind is a prefix test: in "Autosave Forest" only the first word is
    // translated, while "My Autosave Forest" stays as it is.
    if (mission.rfind(autosave, 0) == 0) mission = L(SavesController::AUTOSAVE) + " " + mission.substr(autosave.size());
    std::string text = mission + " " + file.Date.Format(LINE_DATE_FORMAT) + " " + L(DAY_KEY) + " " + file.Day;
    if (file.Problem != SaveProblems::None) text += " - " + L(SavesController::ProblemKey(file.Problem));
    return text;
}

void SavesUiController::Open() {
    Object().SetActive(true);
    Init();
    ActionSoundPlay();
}

void SavesUiController::Init() {
    for (const Ref<SavesLine>& line : SavesLines) {
        if (!line) continue;
        // Hiding comes first so that the old line is out of sight whenever Destroy takes effect.
        line->Object().SetActive(false);
        GetWorld().Destroy(&line->Object());
    }
    SavesLines.clear();
    _selectedSavesLine.Reset();
    if (SceneObject* question = DeleteQuestion.Get()) question->SetActive(false);
    for (const SaveFileInfo& file : SavesController::List()) {
        if (file.Problem != SaveProblems::None) Log::Info("save list: " + file.Reason);
        // A failure here comes from the container or the template, not from the file, so the next
        // file would fail as well.
        if (!AddNewSavesLine(file)) break;
    }
    // Needed for an empty folder too: no line was added then, and the content height must drop to
    // 0.
    LayoutLines();
    ShowSaveButton();
    if (MessageText) MessageText->Value = SavesLines.empty() ? L(EMPTY_KEY) : "";
    if (::ScrollRect* list = ScrollRect.Get()) list->SetVerticalNormalizedPosition(1.0f);
}

SavesLine* SavesUiController::AddNewSavesLine(const SaveFileInfo& file) {
    Widget* container = SavesLinesContainer.Get();
    if (!container || !SavesLinePrefab.IsSet()) return nullptr;
    Result<SceneObject*> made = GetWorld().Instantiate(SavesLinePrefab.Path, &container->Object());
    SavesLine* line = made ? (*made)->GetComponent<SavesLine>() : nullptr;
    if (!line) {
        Log::Warning("save list: the line \"" + SavesLinePrefab.Path + "\" cannot be shown" +
                     (made ? std::string(" (no SavesLine in it)") : ": " + made.Error()));
        // An instance without a SavesLine would otherwise stay in the container with nothing to
        // track it.
        if (made) GetWorld().Destroy(*made);
        return nullptr;
    }
    line->FilePath = file.FilePath;
    line->Problem = file.Problem;
    line->SavesUiController = this;
    line->SetHighlighted(false);
    if (::Text* text = line->Text.Get()) text->Value = LineText(file);
    SavesLines.emplace_back(line);
    LayoutLines();
    return line;
}

// Stacks the live lines in list order. A line object without a Widget gives a null entry, which
// StackLines skips; without a ScrollRect nothing is placed.
void SavesUiController::LayoutLines() {
    std::vector<Widget*> boxes;
    for (const Ref<SavesLine>& line : SavesLines)
        if (line) boxes.push_back(line->GetComponent<Widget>());
    if (::ScrollRect* list = ScrollRect.Get()) list->StackLines(boxes, LINE_SPACING);
}

void SavesUiController::Highlight() {
    for (const Ref<SavesLine>& line : SavesLines)
        if (line) line->SetHighlighted(line == _selectedSavesLine);
}

void SavesUiController::SelectSavesLine(SavesLine* savesLine) {
    // A second tap on the same line clears the selection; null clears it as well, through the
    // other branch.
    if (savesLine && _selectedSavesLine == savesLine)
        _selectedSavesLine.Reset();
    else
        _selectedSavesLine = savesLine;
    Highlight();
}

void SavesUiController::Say(const std::string& key) {
    std::string text = L(key);
    if (MessageText) MessageText->Value = text;
    MainController::UserLog(text);
}

void SavesUiController::LoadSelected() {
    // This call cannot toggle a selection off, since it runs only when there is none. The last
    // reference may be empty, which the check after it catches.
    if (!_selectedSavesLine && !SavesLines.empty()) SelectSavesLine(SavesLines.back().Get());
    SavesLine* line = _selectedSavesLine.Get();
    if (!line || line->FilePath.empty()) return;
    SaveReading reading = SavesController::Read(line->FilePath);
    if (!reading.Document) {
        // The file may have changed since the list was read: the line shows what it is now.
        Log::Warning("save list: " + reading.Reason);
        line->Problem = reading.Problem;
        if (::Text* text = line->Text.Get()) {
            // Mission, date and day come from the file name, since there is no document to take
            // them from.
            SaveFileInfo file = SavesController::FromFileName(line->FilePath);
            file.Problem = reading.Problem;
            text->Value = LineText(file);
        }
        Say(SavesController::ProblemKey(reading.Problem));
        return;
    }
    if (LoadHook) {
        LoadHook(*reading.Document, line->FilePath);
    } else {
        Log::Warning("save list: " + line->FilePath + " was read, but this game has nothing to restore it with");
    }
}

void SavesUiController::DeleteSelected() {
    if (!_selectedSavesLine) return;
    if (SceneObject* question = DeleteQuestion.Get())
        question->SetActive(true);
    else
        ConfirmDelete();
}

bool SavesUiController::AsksToDelete() const {
    const SceneObject* question = DeleteQuestion.Get();
    return question && question->ActiveSelf();
}

void SavesUiController::CancelDelete() {
    if (SceneObject* question = DeleteQuestion.Get()) question->SetActive(false);
}

void SavesUiController::ConfirmDelete() {
    // The question goes away whatever the outcome; when the deletion fails, the line and the
    // selection stay for another try.
    CancelDelete();
    SavesLine* line = _selectedSavesLine.Get();
    if (!line) return;
    Result<void> deleted = SavesController::Delete(line->FilePath);
    if (!deleted) {
        Log::Warning("save list: " + deleted.Error());
        Say(NOT_DELETED_KEY);
        return;
    }
    // The line leaves the list before LayoutLines so that the lines below close up over its place.
    SavesLines.erase(std::remove(SavesLines.begin(), SavesLines.end(), Ref<SavesLine>(line)), SavesLines.end());
    _selectedSavesLine.Reset();
    line->Object().SetActive(false);
    GetWorld().Destroy(&line->Object());
    LayoutLines();
    Say(DELETED_KEY);
    if (::ScrollRect* list = ScrollRect.Get()) list->SetVerticalNormalizedPosition(1.0f);
}

void SavesUiController::SaveCurrentGame() {
    if (!SaveHook) return;
    Result<ContentNode> document = SaveHook();
    if (!document) {
        // The error is a language key; an empty one falls back to the general message.
        Say(document.Error().empty() ? NOT_SAVED_KEY : document.Error());
        return;
    }
    Result<std::string> path = SavesController::SaveGame(SavesController::CreateNewSaveName(), *document);
    if (!path) {
        Say(NOT_SAVED_KEY);
        return;
    }
    SaveFileInfo file = SavesController::FromFileName(*path);
    // A save of the same name was replaced: its line goes, the new one comes last.
    for (const Ref<SavesLine>& old : SavesLines)
        if (old && old->FilePath == *path) {
            // Let go here so that a later Load or Delete cannot act on a line about to be
            // destroyed.
            if (_selectedSavesLine == old) _selectedSavesLine.Reset();
            old->Object().SetActive(false);
            GetWorld().Destroy(&old->Object());
        }
    // Takes out the replaced lines and also references whose line no longer exists.
    SavesLines.erase(std::remove_if(SavesLines.begin(), SavesLines.end(),
                                    [&](const Ref<SavesLine>& old) { return !old || old->FilePath == *path; }),
                     SavesLines.end());
    AddNewSavesLine(file);
    Say(SAVED_KEY);
}

// Runs from Init only, so a hook set later shows its button at the next Init.
void SavesUiController::ShowSaveButton() {
    // The start menu's list has no game to save.
    if (SceneObject* button = SaveButton.Get()) button->SetActive(SaveHook && MainController::CurrentMainController);
}

void SavesUiController::Close() {
    CancelDelete();
    BaseUnitePanel::Close();
}

bool SavesUiController::IsShown() const { return Object().ActiveSelf(); }

void SavesUiController::DescribeFields(FieldTable<SavesUiController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("SavesLinesContainer", &SavesUiController::SavesLinesContainer)
        .Field("SavesLinePrefab", &SavesUiController::SavesLinePrefab)
        .Field("ScrollRect", &SavesUiController::ScrollRect)
        .Field("MessageText", &SavesUiController::MessageText)
        .Field("SaveButton", &SavesUiController::SaveButton)
        .Field("DeleteQuestion", &SavesUiController::DeleteQuestion)
        .Action("Open", &SavesUiController::Open)
        .Action("LoadSelected", &SavesUiController::LoadSelected)
        .Action("DeleteSelected", &SavesUiController::DeleteSelected)
        .Action("ConfirmDelete", &SavesUiController::ConfirmDelete)
        .Action("CancelDelete", &SavesUiController::CancelDelete)
        .Action("SaveCurrentGame", &SavesUiController::SaveCurrentGame);
}
