/*
 * Turns save and export files into XML text and back, reading and checking the input before
 * anything is written. ReadEither tries the two root names in turn. A refused input gives
 * EXIT_REFUSED, a failed encryption or write EXIT_NOT_WRITTEN, both with the reason in message.
 */
#include "SaveInspector.h"

#include "persistence/SavesController.h"
#include "platform/Files.h"

namespace {
// A saved game or else an exported hero; the saved game's reading when it is neither.
SaveReading ReadEither(const std::string& bytes, const std::string& label, bool encrypted) {
    auto read = [&](const char* root) {
        return encrypted ? SavesController::Decode(bytes, root, label)
                         : SavesController::CheckDocumentText(bytes, root, label);
    };
    SaveReading reading = read(SavesController::SAVE_ROOT);
    // Only NotASave leads to a second try; any other problem belongs to a saved game and is
    // returned as it is.
    if (reading.Problem == SaveProblems::NotASave) {
        SaveReading exported = read(SavesController::EXPORT_ROOT);
        if (exported.Document) return exported;
        // The first reading's reason is extended, so the message names the export root too.
        reading.Reason += " or <" + std::string(SavesController::EXPORT_ROOT) + ">";
    }
    return reading;
}
}  // namespace

int SaveInspector::SaveToXml(const std::string& savePath, const std::string& outPath, std::string& message) {
    SaveReading reading = SavesController::Read(savePath);
    if (reading.Problem == SaveProblems::NotASave) {
        // When this second read of the file fails, the reason from the first reading still stands.
        auto bytes = Files::ReadText(savePath);
        if (bytes) reading = ReadEither(*bytes, savePath, true);
    }
    if (!reading.Document) {
        message = reading.Reason;
        return EXIT_REFUSED;
    }
    if (auto written = Files::WriteAtomically(outPath, reading.Text); !written) {
        message = written.Error();
        return EXIT_NOT_WRITTEN;
    }
    message.clear();
    return 0;
}

int SaveInspector::XmlToSave(const std::string& xmlPath, const std::string& savePath, std::string& message) {
    auto text = Files::ReadText(xmlPath);
    if (!text) {
        message = text.Error();
        return EXIT_REFUSED;
    }
    SaveReading reading = ReadEither(*text, xmlPath, false);
    if (!reading.Document) {
        message = reading.Reason;
        return EXIT_REFUSED;
    }
    // The text as read is encrypted, not a rewriting of the parsed Document, so layout edited by
    // hand is kept.
    auto cipher = SavesController::Encrypt(*text);
    if (!cipher) {
        message = savePath + ": " + cipher.Error();
        return EXIT_NOT_WRITTEN;
    }
    if (auto written = Files::WriteAtomically(savePath, *cipher); !written) {
        message = written.Error();
        return EXIT_NOT_WRITTEN;
    }
    message.clear();
    return 0;
}
