// Reads the fuzz input as the game reads a save file: decryption, the check of the decrypted
// text and its root element, the XML reader. The first byte chooses how the rest arrives:
//   0  as the bytes of a file in the save folder (read, then listed with the other saves)
//   1  as XML text that is encrypted first, so that every input reaches the checks after the
//      decryption (a wrong key or damaged block decrypts to such text)
//   2  as XML text checked the way --xml-to-save checks its input
// What reads back whole is written as a save again and read once more: it must come back.

#include "FuzzScratch.h"

#include "persistence/SavesController.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzScratch::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    SaveReading reading;
    if (mode == 0) {
        std::string folder = SavesController::GetSavesPath();
        if (folder.empty()) return 0;
        std::string path = Files::Join(folder, "Fuzz_05031998143015250_7.save");
        if (!Files::WriteAtomically(path, rest)) return 0;
        reading = SavesController::Read(path);
        (void)SavesController::List();
    } else if (mode == 1) {
        auto cipher = SavesController::Encrypt(rest);
        if (!cipher) return 0;
        reading = SavesController::Decode(*cipher, SavesController::SAVE_ROOT, "fuzz");
    } else {
        reading = SavesController::CheckDocumentText(rest, SavesController::SAVE_ROOT, "fuzz");
    }
    // A refusal always names its problem; a document always has the save's root.
    if (reading.Document.has_value() == (reading.Problem != SaveProblems::None)) std::abort();
    if (!reading.Document) {
        if (reading.Reason.empty()) std::abort();
        return 0;
    }
    if (reading.Document->Name != SavesController::SAVE_ROOT) std::abort();
    auto written = SavesController::SaveGame("Again_05031998143015250_7.save", *reading.Document);
    if (!written) return 0;  // names the reader takes and the writer refuses (said in the log)
    auto again = SavesController::ReadSave(*written);
    if (!again || again->Name != SavesController::SAVE_ROOT) std::abort();
    return 0;
}
