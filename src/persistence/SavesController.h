#pragma once

#include "persistence/SaveRecords.h"
#include "platform/ContentNode.h"
#include "platform/DateTime.h"
#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DrawPath;

// Why a file of the save folder cannot be loaded. Each has a language key (ProblemKey) that the
// save list shows on the file's line.
enum class SaveProblems {
    None,          // the file reads as a saved game
    Unreadable,    // the file cannot be opened or read
    Empty,         // no bytes at all
    TooLarge,      // over MAX_FILE_BYTES: not read
    CutShort,      // not a whole number of cipher blocks
    Damaged,       // does not decrypt, or decrypts to no XML document (damaged, or another key)
    NotASave,      // an XML document with another root element
    NewerVersion,  // written by a newer version of the game (its SaveVersion is above ours)
};

// What reading a save or export file gave: the document, or the problem and its reason.
struct SaveReading {
    std::optional<ContentNode> Document;
    std::string Text;  // the decrypted XML text (empty unless it decrypted)
    SaveProblems Problem = SaveProblems::None;
    std::string Reason;  // for the diagnostic log: the file and what is wrong; empty when read
};

// One file of the save folder as the save list shows it; mission, date and day come from the
// file's name ("{mission}_{ddMMyyyyHHmmssfff}_{day}.save").
struct SaveFileInfo {
    std::string FilePath;  // full path
    std::string FileName;  // without the folder
    std::string Mission;   // the first piece of the name: "Autosave M1" for an autosave of M1
    DateTime Date;         // DateTime::MinValue() when the name holds no date
    std::string Day;       // the third piece of the name as written; empty when there is none
    std::int64_t LastWriteSeconds = 0;
    SaveProblems Problem = SaveProblems::None;
    std::string Reason;  // for the diagnostic log; empty when the file reads as a save
};

// The files of saved games and exported heroes: their names, their folders ("SAVES" and "EXPORTS"
// in the data folder), their encrypted form and the list of saves. The record tree itself is the
// document the callers give and take (root MainControllerSave for a save, MapHeroesSave for an
// export).
//
// Files are AES-128-CBC cipher text of the XML document (AesCipher::BuildKey), with nothing
// before or after it. They are written crash-safe (Files::WriteAtomically): a save that is being
// written when the game dies leaves the old file whole or the new one whole. A file that cannot
// be read is listed with its problem and is never changed or deleted by the game itself.
// Nothing built from a file's contents or a mission's name leads outside these folders.
class SavesController {
public:
    static constexpr const char* AUTOSAVE = "Autosave";
    static constexpr const char* SAVES_FOLDER = "SAVES";
    static constexpr const char* EXPORTS_FOLDER = "EXPORTS";
    static constexpr const char* SAVE_ROOT = "MainControllerSave";
    static constexpr const char* EXPORT_ROOT = "MapHeroesSave";
    static constexpr const char* SAVE_EXTENSION = ".save";
    static constexpr const char* EXPORT_EXTENSION = ".export";
    static constexpr const char* DATE_FORMAT = "ddMMyyyyHHmmssfff";
    // The root element's attribute that names the save format a file was written in; a file
    // without it is of version 1. Readers that do not know it ignore it.
    static constexpr const char* VERSION_ATTRIBUTE = "SaveVersion";
    static constexpr int SAVE_VERSION = 1;
    // Files above this size are not read (a saved game of a large mission is well under 1 MB).
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;
    // Autosaves kept after an autosave: the new one and the two newest before it.
    static constexpr int AUTOSAVES_KEPT = 3;

    // The data folder's "SAVES" and "EXPORTS" folders, created when missing; empty when the game
    // has no data folder (then nothing is saved).
    static std::string GetSavesPath();
    static std::string GetExportsPath();

    // "{mission}_{now as ddMMyyyyHHmmssfff}_{day}.save", "Autosave {same}" and
    // "{scene}.export". A mission or scene name is kept as it is, except that characters that
    // would lead into another folder ("/", "\", control characters, a leading ".") become "-".
    static std::string CreateNewSaveName(const std::string& mission, int day);
    static std::string CreateAutoSaveName(const std::string& mission, int day);
    static std::string CreateNewExportName(const std::string& sceneName);
    // The export name of the active scene.
    static std::string CreateNewExportName();
    // The same for the running game: the current mission's name (none: the active scene's) and
    // the current day (none: 1).
    static std::string CreateNewSaveName();
    static std::string CreateAutoSaveName();

    // Writes the document (root MainControllerSave) as the save fileName in the save folder;
    // returns the full path. A file of that name is replaced. Refused: no data folder, a name
    // that is not a plain file name, a document with another root or an empty root (no game), a
    // failed write (the old file then stays as it was).
    static Result<std::string> SaveGame(const std::string& fileName, const ContentNode& document);
    // SaveGame under CreateAutoSaveName(mission, day); then, of the autosaves before it that
    // read as saves, all but the two newest (by the date in their names) are deleted, so three
    // remain. Nothing is deleted when the new one cannot be written.
    static Result<std::string> AutoSave(const ContentNode& document, const std::string& mission, int day);
    // The same for the running game's mission and day.
    static Result<std::string> AutoSave(const ContentNode& document);
    // Writes any record tree in the encrypted form to filePath (exports); returns filePath.
    static Result<std::string> SaveObject(const std::string& filePath, const ContentNode& document);

    // Writes the hero's export file fileName in the export folder (the hero, its inventory, its
    // skill choices and the hero units of its squad), replacing one of that name; the full path.
    // Refused like SaveGame: no data folder, a name that is not a plain file name, a failed write.
    static Result<std::string> ExportHero(const std::string& fileName, DrawPath& mapHero);
    // Reads an export file: none when no file is at the path; the reason when it cannot be read.
    static Result<std::optional<MapHeroesSave>> LoadExportedHero(const std::string& filePath);

    // Reads a save file: the document, or the problem with its reason. Reading changes nothing.
    static SaveReading Read(const std::string& filePath, const std::string& rootName = SAVE_ROOT);
    // The document of a save file, or the reason it cannot be loaded.
    static Result<ContentNode> ReadSave(const std::string& filePath);
    // The steps of Read on bytes already in memory; label names them in reasons.
    static SaveReading Decode(const std::string& cipherText, const std::string& rootName, const std::string& label);
    // Checks XML text as Decode checks a decrypted file (readable XML with the root element
    // rootName, a version we know).
    static SaveReading CheckDocumentText(const std::string& text, const std::string& rootName,
                                         const std::string& label);
    // The cipher text of a document's XML text.
    static Result<std::string> Encrypt(const std::string& xmlText);

    // Every file of the save folder but hidden ones (a write in progress), oldest first by the
    // time it was last written; among equal times, by the date in the name, then by name. Each
    // file is read to find its problem.
    static std::vector<SaveFileInfo> List();
    // The pieces of a file name as the save list reads them (no file is read).
    static SaveFileInfo FromFileName(const std::string& filePath);
    // The newest file of the save folder that reads as a save; none when there is none.
    static std::optional<std::string> GetLastSavePath();
    // Deletes one file of the save folder; refused for a path outside it or a missing file.
    static Result<void> Delete(const std::string& filePath);

    // The language key of a problem (none: empty).
    static const char* ProblemKey(SaveProblems problem);
};
