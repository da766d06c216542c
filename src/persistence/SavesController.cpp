/*
 * Names, writes, lists, reads and deletes the encrypted save files and hero exports. Writing goes
 * through SaveObject, which stamps the format version, makes the XML text, encrypts it and
 * replaces the file in one step. Reading runs the other way, from Read through Decode to
 * CheckDocumentText, and each stage turns a failure into a SaveProblems value with a reason
 * instead of a document. The file names carry meaning: mission, date and day are split out of them
 * again for the list and for choosing which autosaves to drop.
 */
#include "persistence/SavesController.h"

#include "map/DrawPath.h"
#include "missions/MissionController.h"
#include "persistence/SaveCapture.h"
#include "persistence/SaveXml.h"
#include "platform/AesCipher.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "turns/MainController.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Empty means there is no data folder, which callers must test before joining a name to it. A
// folder that cannot be created is only logged here and its path still returned, so a later write
// reports its own failure.
std::string SubFolder(const char* name) {
    const std::string& data = Files::DataFolder();
    if (data.empty()) return {};
    std::string folder = Files::Join(data, name);
    if (auto made = Files::CreateFolder(folder); !made) Log::Warning("saves: " + made.Error());
    return folder;
}

// A name piece that cannot lead into another folder: separators and control characters become
// "-", and so does a leading "." (which would also hide the file).
std::string SafePiece(const std::string& text) {
    // "../x" first becomes "..-x" and then "-.-x". The cast to unsigned keeps the bytes of UTF-8
    // letters, which can be negative as plain char, from counting as control characters.
    std::string safe = text;
    for (char& c : safe)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '-';
    if (!safe.empty() && safe[0] == '.') safe[0] = '-';
    return safe;
}

// A plain file name for the save folder; empty when fine, else why not.
std::string NameProblem(const std::string& fileName) {
    // The empty test must come first, since the test for a leading "." looks at the first
    // character. The length is counted in bytes, so letters outside ASCII use up more of the 200.
    if (fileName.empty()) return "the file name is empty";
    if (fileName.size() > 200) return "the file name is longer than 200 characters";
    if (fileName[0] == '.') return "the file name starts with \".\"";
    for (char c : fileName)
        if (c == '/' || c == '\\' || c == '\0') return "the file name holds a folder separator";
    return {};
}

std::string CurrentMission() {
    if (MissionController* mission = MissionController::CurrentMissionController.Get()) return mission->Name;
    World* world = World::Current();
    return world ? world->ActiveSceneName() : std::string();
}

// Without a running game the day counts as 1, so a name can still be built.
int CurrentDay() {
    MainController* main = MainController::CurrentMainController.Get();
    return main ? main->Day : 1;
}

SaveReading Refused(SaveProblems problem, std::string reason) {
    SaveReading reading;
    reading.Problem = problem;
    reading.Reason = std::move(reason);
    return reading;
}

// Starts with one empty piece, so the result has at least one even for an empty name. "a_b_3.save"
// gives "a", "b", "3" and "save"; two separators in a row give an empty piece between them.
std::vector<std::string> Pieces(const std::string& fileName) {
    std::vector<std::string> pieces(1);
    for (char c : fileName) {
        if (c == '_' || c == '.')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// The date an autosave's name gives for the retention rule: the third piece from the end of the
// file's name ("{mission}_{date}_{day}.save"), so that a "_" in the mission's name does not
// matter. Only the name is read: pieces of the folder's path would shift the count.
DateTime AutosaveDate(const std::string& fileName) {
    // For "My_Map_D_5.save" there are five pieces, and index 5 - 3 = 2 is "D". The count holds
    // only while the date format writes neither "_" nor "." and the extension holds a single ".".
    // A name without a readable date counts as the oldest possible, so AutoSave drops it first.
    std::vector<std::string> pieces = Pieces(fileName);
    if (pieces.size() < 3) return DateTime::MinValue();
    return DateTime::ParseExact(pieces[pieces.size() - 3], SavesController::DATE_FORMAT).value_or(DateTime::MinValue());
}

// Compares resolved paths, since the same file can be spelled in different ways, through links or
// "..".
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}
}  // namespace

std::string SavesController::GetSavesPath() { return SubFolder(SAVES_FOLDER); }

std::string SavesController::GetExportsPath() { return SubFolder(EXPORTS_FOLDER); }

std::string SavesController::CreateNewSaveName(const std::string& mission, int day) {
    // Pieces, AutosaveDate and FromFileName take this form apart again, so the order of the parts
    // and the "_" between them must change together with those functions.
    return SafePiece(mission) + "_" + DateTime::Now().Format(DATE_FORMAT) + "_" + std::to_string(day) + SAVE_EXTENSION;
}

std::string SavesController::CreateAutoSaveName(const std::string& mission, int day) {
    // The mark is joined with a space, not "_", so it stays within the mission's piece and does
    // not shift the others. AutoSave recognises its own files by it.
    return std::string(AUTOSAVE) + " " + CreateNewSaveName(mission, day);
}

std::string SavesController::CreateNewExportName(const std::string& sceneName) {
    return SafePiece(sceneName) + EXPORT_EXTENSION;
}

std::string SavesController::CreateNewExportName() {
    World* world = World::Current();
    return CreateNewExportName(world ? world->ActiveSceneName() : std::string());
}

Result<std::string> SavesController::ExportHero(const std::string& fileName, DrawPath& mapHero) {
    // The name is checked before it is joined to the folder, so an export cannot be written
    // outside it.
    if (std::string problem = NameProblem(fileName); !problem.empty())
        return Result<std::string>::Fail("\"" + fileName + "\" cannot be an export: " + problem);
    std::string folder = GetExportsPath();
    if (folder.empty())
        return Result<std::string>::Fail("there is no data folder to export the hero to (give one with --data-dir)");
    ContentNode document = save_xml::Write(SaveCapture::Hero(mapHero, true));
    Result<std::string> path = SaveObject(Files::Join(folder, fileName), document);
    if (path)
        Log::Info("saves: the hero \"" + mapHero.Object().Name + "\" is exported to " + *path);
    else
        Log::Warning("saves: " + path.Error());
    return path;
}

Result<std::optional<MapHeroesSave>> SavesController::LoadExportedHero(const std::string& filePath) {
    using R = Result<std::optional<MapHeroesSave>>;
    std::error_code error;
    // A file that does not exist is a normal result, an empty optional, and not a failure: the
    // mission before may have ended without an export.
    if (filePath.empty() || !fs::exists(filePath, error)) return R::Ok(std::nullopt);
    SaveReading reading = Read(filePath, EXPORT_ROOT);
    if (!reading.Document) return R::Fail(reading.Reason);
    std::vector<std::string> errors;
    MapHeroesSave record = save_xml::Read<MapHeroesSave>(*reading.Document, errors);
    // Stricter than restoring a game, which goes on past bad fields: one unreadable field refuses
    // the whole hero, and the first error is the one reported.
    if (!errors.empty()) return R::Fail(filePath + ": " + errors.front());
    return R::Ok(std::move(record));
}

std::string SavesController::CreateNewSaveName() { return CreateNewSaveName(CurrentMission(), CurrentDay()); }

std::string SavesController::CreateAutoSaveName() { return CreateAutoSaveName(CurrentMission(), CurrentDay()); }

Result<std::string> SavesController::Encrypt(const std::string& xmlText) {
    // Decode builds its key with the same call; a change on one side alone makes existing files
    // unreadable.
    return AesCipher::Encrypt(xmlText, AesCipher::BuildKey());
}

Result<std::string> SavesController::SaveObject(const std::string& filePath, const ContentNode& document) {
    // The version goes on the root, so that a later game can tell this file's format.
    ContentNode stamped = document;
    auto& attributes = stamped.Attributes;
    // A document that came from a file may already carry a version; left in place, it would put
    // the same attribute on the root twice, which XML does not allow.
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                    [](const auto& attribute) { return attribute.first == VERSION_ATTRIBUTE; }),
                     attributes.end());
    attributes.emplace_back(VERSION_ATTRIBUTE, std::to_string(SAVE_VERSION));
    Result<std::string> text = XmlDocument::WriteText(stamped);
    if (!text) return Result<std::string>::Fail(filePath + ": " + text.Error());
    Result<std::string> cipher = Encrypt(*text);
    if (!cipher) return Result<std::string>::Fail(filePath + ": " + cipher.Error());
    // The text and cipher are complete before the file is touched, so a failure in either leaves
    // an earlier save of that name as it was.
    if (auto written = Files::WriteAtomically(filePath, *cipher); !written)
        return Result<std::string>::Fail(written.Error());
    return Result<std::string>::Ok(filePath);
}

Result<std::string> SavesController::SaveGame(const std::string& fileName, const ContentNode& document) {
    if (std::string problem = NameProblem(fileName); !problem.empty())
        return Result<std::string>::Fail("\"" + fileName + "\" cannot be a save: " + problem);
    // The root and the presence of children are tested here because a document that fails them
    // would be written without complaint and be of no use when loaded.
    if (document.Name != SAVE_ROOT)
        return Result<std::string>::Fail("\"" + fileName + "\": a <" + document.Name + "> document is no saved game");
    if (document.Children.empty())
        return Result<std::string>::Fail("\"" + fileName + "\": an empty <" + document.Name + "> holds no game");
    std::string folder = GetSavesPath();
    if (folder.empty())
        return Result<std::string>::Fail("there is no data folder to save in (give one with --data-dir)");
    Result<std::string> path = SaveObject(Files::Join(folder, fileName), document);
    if (path)
        Log::Info("saves: written " + *path);
    else
        Log::Warning("saves: " + path.Error());
    return path;
}

// Writes first and prunes afterwards, so a failed write costs no older autosave. A failed deletion
// is only logged, because the new save already stands.
Result<std::string> SavesController::AutoSave(const ContentNode& document, const std::string& mission, int day) {
    Result<std::string> written = SaveGame(CreateAutoSaveName(mission, day), document);
    if (!written) return written;
    // Newest written first, so that among equal dates the later file counts as the newer.
    std::vector<SaveFileInfo> lines = List();
    // List gives the oldest first; after the reversal the stable sort below keeps the later
    // written file ahead among equal dates.
    std::reverse(lines.begin(), lines.end());
    std::vector<SaveFileInfo> before;
    // Damaged files are neither counted nor deleted, so they do not push out a usable autosave.
    // The file just written is left out because it has its place in any case.
    for (SaveFileInfo& line : lines)
        if (line.FileName.find(AUTOSAVE) != std::string::npos && line.Problem == SaveProblems::None &&
            !SameFile(line.FilePath, *written))
            before.push_back(std::move(line));
    std::stable_sort(before.begin(), before.end(), [](const SaveFileInfo& a, const SaveFileInfo& b) {
        return AutosaveDate(a.FileName) > AutosaveDate(b.FileName);
    });
    // The new file takes one of the places, hence the - 1: with 5 kept, indices 0 to 3 stay and
    // deletion starts at 4. AUTOSAVES_KEPT must be at least 1.
    for (std::size_t i = AUTOSAVES_KEPT - 1; i < before.size(); ++i)
        if (auto deleted = Delete(before[i].FilePath); !deleted) Log::Warning("saves: " + deleted.Error());
    return written;
}

Result<std::string> SavesController::AutoSave(const ContentNode& document) {
    return AutoSave(document, CurrentMission(), CurrentDay());
}

namespace {
// Empty when the text can be a document the game wrote: UTF-8 without control characters other
// than tab and line ends, starting (after a byte order mark and blanks) with markup. The XML
// reader alone forgives stray bytes around the root element, which is what a damaged cipher
// block decrypts to.
std::string TextProblem(const std::string& text) {
    // rfind with position 0 tests for a prefix; the byte order mark is three bytes long. Text
    // holding nothing but blanks runs to its end and is refused below.
    std::size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= text.size() || text[at] != '<') return "it does not start with XML markup";
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
                return "it holds a control character at byte " + std::to_string(i);
            ++i;
            continue;
        }
        // The lead byte tells how long the character is: 0xC3 starts two bytes, 0xE2 three, 0xF0
        // four. A continuation byte without a lead, and 0xC0 or 0xC1, give 0 and are refused.
        std::size_t length = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c <= 0xdf ? 2 : 0;
        // Bytes from 0xF5 up fall into the three-byte case above, since they are also at least
        // 0xE0; no UTF-8 character starts with them.
        if (c >= 0xf5) length = 0;
        // The length is compared with the text's end first, so the loop below does not read past a
        // character cut off there.
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (!whole) return "it is not UTF-8 text at byte " + std::to_string(i);
        i += length;
    }
    return {};
}
}  // namespace

SaveReading SavesController::CheckDocumentText(const std::string& text, const std::string& rootName,
                                               const std::string& label) {
    if (std::string problem = TextProblem(text); !problem.empty())
        return Refused(SaveProblems::Damaged, label + ": not a readable XML document: " + problem);
    Result<ContentNode> parsed = XmlDocument::ParseText(text, label);
    if (!parsed) return Refused(SaveProblems::Damaged, parsed.Error());
    // A well-formed document of another kind is told apart from a damaged one; a hero export
    // opened as a saved game ends here.
    if (parsed->Name != rootName)
        return Refused(SaveProblems::NotASave,
                       label + ": holds a <" + parsed->Name + "> document, not <" + rootName + ">");
    // A root without a version is accepted. One that is present must be a whole number from 1 up,
    // so "2x" and "0" count as damage, and lower versions than the current one pass.
    if (const std::string* version = parsed->Attribute(VERSION_ATTRIBUTE)) {
        int number = 0;
        auto [end, error] = std::from_chars(version->data(), version->data() + version->size(), number);
        if (error != std::errc() || end != version->data() + version->size() || number < 1)
            return Refused(SaveProblems::Damaged,
                           label + ": the save format version \"" + *version + "\" is no number");
        if (number > SAVE_VERSION)
            return Refused(SaveProblems::NewerVersion, label + ": written in save format " + *version +
                                                           ", this game reads up to " + std::to_string(SAVE_VERSION));
    }
    SaveReading reading;
    reading.Document = std::move(*parsed);
    reading.Text = text;
    return reading;
}

SaveReading SavesController::Decode(const std::string& cipherText, const std::string& rootName,
                                    const std::string& label) {
    // The cheap tests on size come before decryption, so the player gets a more exact reason than
    // a failed decryption could give.
    if (cipherText.empty()) return Refused(SaveProblems::Empty, label + ": the file is empty");
    if (cipherText.size() > MAX_FILE_BYTES)
        return Refused(SaveProblems::TooLarge, label + ": " + std::to_string(cipherText.size()) +
                                                   " bytes, more than a save can hold (" +
                                                   std::to_string(MAX_FILE_BYTES) + ")");
    // AES works in blocks of 16 bytes: a file of 40 bytes leaves 8 over and is refused. A file cut
    // exactly between two blocks passes here and is left to the later checks.
    if (cipherText.size() % 16 != 0)
        return Refused(SaveProblems::CutShort, label + ": " + std::to_string(cipherText.size()) +
                                                   " bytes, not a whole number of cipher blocks: it was cut short");
    Result<std::string> plain = AesCipher::Decrypt(cipherText, AesCipher::BuildKey());
    if (!plain) return Refused(SaveProblems::Damaged, label + ": " + plain.Error());
    // A wrong key or a damaged block can still pass the padding check: only a readable document
    // with the right root is trusted.
    return CheckDocumentText(*plain, rootName, label);
}

SaveReading SavesController::Read(const std::string& filePath, const std::string& rootName) {
    std::error_code error;
    // The size is asked of the file system first, so an oversized file is not pulled into memory.
    // Decode tests the bytes again, as it can be given text from elsewhere and the file may have
    // grown meanwhile.
    std::uintmax_t size = fs::file_size(filePath, error);
    if (error || !fs::is_regular_file(filePath, error))
        return Refused(SaveProblems::Unreadable, filePath + ": cannot be read (" + error.message() + ")");
    if (size > MAX_FILE_BYTES)
        return Refused(SaveProblems::TooLarge, filePath + ": " + std::to_string(size) +
                                                   " bytes, more than a save can hold (" +
                                                   std::to_string(MAX_FILE_BYTES) + ")");
    Result<std::string> bytes = Files::ReadText(filePath);
    if (!bytes) return Refused(SaveProblems::Unreadable, bytes.Error());
    return Decode(*bytes, rootName, filePath);
}

Result<ContentNode> SavesController::ReadSave(const std::string& filePath) {
    SaveReading reading = Read(filePath);
    if (!reading.Document) return Result<ContentNode>::Fail(reading.Reason);
    return Result<ContentNode>::Ok(std::move(*reading.Document));
}

// Takes the pieces in order from the front: "a_b_3.save" gives mission "a", the date read from "b"
// and day "3". A name with fewer pieces leaves the later fields as they start out, and an
// unreadable date becomes the minimum.
SaveFileInfo SavesController::FromFileName(const std::string& filePath) {
    SaveFileInfo info;
    info.FilePath = filePath;
    info.FileName = fs::path(filePath).filename().string();
    std::vector<std::string> pieces = Pieces(info.FileName);
    info.Mission = pieces[0];
    if (pieces.size() > 1) info.Date = DateTime::ParseExact(pieces[1], DATE_FORMAT).value_or(DateTime::MinValue());
    if (pieces.size() > 2) info.Day = pieces[2];
    return info;
}

// Reads and decrypts each listed file to learn its state, so a call costs time in proportion to
// the folder's contents. Unusable files stay in the list with their problem and reason.
std::vector<SaveFileInfo> SavesController::List() {
    std::vector<SaveFileInfo> lines;
    std::string folder = GetSavesPath();
    if (folder.empty()) return lines;
    for (const Files::Entry& entry : Files::List(folder)) {
        SaveFileInfo info = FromFileName(entry.Path);
        // Names with a leading "." are passed over; NameProblem refuses them for saves, so nothing
        // written by SaveGame is hidden by this.
        if (info.FileName.empty() || info.FileName[0] == '.') continue;
        info.LastWriteSeconds = entry.LastWriteSeconds;
        SaveReading reading = Read(entry.Path);
        info.Problem = reading.Problem;
        info.Reason = reading.Reason;
        lines.push_back(std::move(info));
    }
    // Oldest first by write time, with the date from the name deciding between equal times.
    // AutoSave and GetLastSavePath both depend on this direction.
    std::stable_sort(lines.begin(), lines.end(), [](const SaveFileInfo& a, const SaveFileInfo& b) {
        if (a.LastWriteSeconds != b.LastWriteSeconds) return a.LastWriteSeconds < b.LastWriteSeconds;
        return a.Date < b.Date;
    });
    return lines;
}

// Walks from the newest back and skips files with a problem, so a damaged latest save gives way to
// the one before it.
std::optional<std::string> SavesController::GetLastSavePath() {
    std::vector<SaveFileInfo> lines = List();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->Problem == SaveProblems::None) return line->FilePath;
    return std::nullopt;
}

Result<void> SavesController::Delete(const std::string& filePath) {
    std::string folder = GetSavesPath();
    std::error_code error;
    // Links and ".." are resolved before the parent is compared, so a path that only looks as if
    // it lay in the save folder is refused, and so is a file in a folder below it.
    fs::path file = fs::weakly_canonical(filePath, error);
    if (folder.empty() || error || file.parent_path() != fs::weakly_canonical(folder, error))
        return Result<void>::Fail(filePath + ": not a file of the save folder, so it is not deleted");
    if (!fs::is_regular_file(file, error)) return Result<void>::Fail(filePath + ": there is no such save");
    // Deletes by the resolved path, the same one that was checked above.
    Result<void> deleted = Files::Delete(file.string());
    if (deleted) Log::Info("saves: deleted " + file.string());
    return deleted;
}

// The switch has no default, so a compiler can warn when a new problem has no text; the return
// after it covers values outside the enumeration.
const char* SavesController::ProblemKey(SaveProblems problem) {
    switch (problem) {
        case SaveProblems::None: return "";
        case SaveProblems::Unreadable: return "This file cannot be read";
        case SaveProblems::Empty: return "This file is empty";
        case SaveProblems::TooLarge: return "This file is too large to be a save";
        case SaveProblems::CutShort: return "This file was cut short";
        case SaveProblems::Damaged: return "This file is damaged or was not written by this game";
        case SaveProblems::NotASave: return "This file is not a saved game";
        case SaveProblems::NewerVersion: return "This save was made by a newer version of the game";
    }
    return "";
}
